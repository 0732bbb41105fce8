/*
 * Checks CRegistry and CRegEntry against a MemoryRegistry that the fixture installs, so every Open
 * reads that in-memory store. Open takes a snapshot of the key's values. Entry finds a name
 * without regard to case, and when the name is absent it adds an empty entry to the snapshot but
 * not to the store. With write access, setters and Delete write through to the store, while other
 * stores see the change only if they are opened afterwards.
 */
#include "shell/config/Registry.h"
#include "platform/registry/MemoryRegistry.h"
#include "shell/config/ConfigKeys.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

using platform::RegistryValue;

namespace {

// Setters and Delete need set access to reach the store; readOnlyStoreDoesNotWrite opens with
// query access alone.
constexpr platform::DWORD kReadWrite = platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE;

// A configuration store in memory, installed for the test.
class RegistryTest : public ::testing::Test {
protected:
    void Open(CRegistry& registry, platform::DWORD access = kReadWrite) {
        registry.Open(platform::HKEY_CURRENT_USER, kConfigKey, access);
    }
    // Reads the store directly rather than any snapshot; an empty optional means the key has no
    // such name.
    std::optional<RegistryValue> Stored(const std::string& name) const {
        return m_store->Get(kConfigKey, name);
    }

    std::shared_ptr<platform::MemoryRegistry> m_store =
        std::make_shared<platform::MemoryRegistry>();
    // Members are built in declaration order, so m_store exists before m_use takes it; the tests
    // rely on CRegistry using m_store while m_use exists.
    platform::ScopedRegistryBackend m_use{m_store};
};

// Holds one stored value and what each accessor must return for it; type is the numeric registry
// type, and 0 means the loader treats the value as absent.
struct LoadedCase {
    const char* label;    // what the stored value is
    RegistryValue stored; // as put in the key by hand
    int type;             // type of the loaded entry
    std::string text;     // Text()
    std::int32_t asInt;
    std::uint32_t asUnsigned;
    double asDouble;
    bool asBool;
};

// Copies the characters without a terminating zero, so a value built from it holds exactly these
// bytes.
std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// In every case AsBool is true just when AsInt is nonzero. The two-byte REG_DWORD {5, 1} loads as
// 5 + 1 × 256 = 261, and all ones reads as -1 signed but 4294967295 unsigned. AsUnsigned reads
// "0x0000FF" and "0377" both as 255, while AsInt gives 0 and 377.
const LoadedCase kLoadedCases[] = {
    {"text", RegistryValue::Text("5"), 1, "5", 5, 5u, 5.0, true},
    {"text yes", RegistryValue::Text("yes"), 1, "yes", 0, 0u, 0.0, false},
    {"text colour", RegistryValue::Text("0x0000FF"), 1, "0x0000FF", 0, 255u, 255.0, false},
    {"number", RegistryValue::Number(5), 4, "5", 5, 5u, 5.0, true},
    {"number all ones", RegistryValue::Number(0xFFFFFFFF), 4, "4294967295", -1, 4294967295u,
     4294967295.0, true},
    {"binary up to zero", RegistryValue::Binary(Bytes(std::string("12\0xy", 5))), 3, "12", 12, 12u,
     12.0, true},
    {"binary octal", RegistryValue::Binary(Bytes("0377")), 3, "0377", 377, 255u, 377.0, true},
    {"multi text", RegistryValue::TextList({"7", "8"}), 7, "7", 0, 0u, 0.0, false},
    {"short number", RegistryValue{platform::REG_DWORD, {5, 1}}, 4, "261", 261, 261u, 261.0, true},
    {"text without zero", RegistryValue{platform::REG_SZ, Bytes("42")}, 1, "42", 42, 42u, 42.0,
     true},
    {"unknown type", RegistryValue{11, Bytes("12345678")}, 0, "", 0, 0u, 0.0, false},
};

class RegistryLoads : public RegistryTest, public ::testing::WithParamInterface<LoadedCase> {};

TEST_P(RegistryLoads, convertsEachType) {
    const LoadedCase& c = GetParam();
    m_store->Put(kConfigKey, "Value", c.stored);
    CRegistry registry;
    Open(registry);
    CRegEntry& entry = registry.Entry("Value");
    EXPECT_EQ(entry.Type(), c.type);
    EXPECT_EQ(entry.Exists(), c.type != 0);
    EXPECT_EQ(std::string(entry.Text()), c.text);
    EXPECT_EQ(entry.AsInt(), c.asInt);
    EXPECT_EQ(entry.AsUnsigned(), c.asUnsigned);
    EXPECT_DOUBLE_EQ(entry.AsDouble(), c.asDouble);
    EXPECT_EQ(entry.AsBool(), c.asBool);
    // Loading never writes back.
    EXPECT_EQ(Stored("Value"), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Types, RegistryLoads, ::testing::ValuesIn(kLoadedCases),
                         [](const auto& test) {
                             std::string name = test.param.label;
                             for (char& c : name) {
                                 // gtest test names may hold only letters, digits and underscores,
                                 // so "binary up to zero" becomes "binary_up_to_zero".
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

TEST_F(RegistryTest, missingNameReadsEmptyAndStaysInSnapshot) {
    CRegistry registry;
    Open(registry);
    CRegEntry& entry = registry.Entry("ColourAdjustment");
    EXPECT_STREQ(entry.Text(), "");
    EXPECT_EQ(entry.AsInt(), 0);
    EXPECT_EQ(entry.AsUnsigned(), 0u);
    EXPECT_EQ(entry.AsDouble(), 0.0);
    EXPECT_FALSE(entry.AsBool());
    EXPECT_FALSE(entry.Exists());
    // The absent name now has an entry in the snapshot, so Count is 1 while CountExisting stays 0.
    EXPECT_EQ(registry.Count(), 1u);
    EXPECT_EQ(registry.CountExisting(), 0u);
    // A lookup in other letters' case returns the very same entry object.
    EXPECT_EQ(&registry.Entry("coloURADJUSTMENT"), &entry);
    EXPECT_EQ(registry.Count(), 1u);
    EXPECT_FALSE(Stored("ColourAdjustment"));
}

TEST_F(RegistryTest, namesMatchWithoutCase) {
    m_store->Put(kConfigKey, "Zoom", RegistryValue::Text("5"));
    CRegistry registry;
    Open(registry);
    EXPECT_EQ(registry.Entry("ZOOM").AsInt(), 5);
    // Writing through a differently cased name replaces the existing "Zoom" value under its stored
    // spelling instead of adding a second value.
    registry.Entry("zoom").SetText("7");
    EXPECT_EQ(m_store->Count(kConfigKey), 1u);
    EXPECT_EQ(Stored("Zoom"), RegistryValue::Text("7"));
    EXPECT_EQ(registry.Count(), 1u);
}

TEST_F(RegistryTest, settersWriteThroughButOnlyLaterStoresSeeThem) {
    CRegistry before;
    Open(before);
    CRegistry writer;
    Open(writer);
    CRegEntry& zoom = writer.Entry("Zoom").SetText("12");
    EXPECT_TRUE(zoom.Exists());
    EXPECT_EQ(Stored("Zoom"), RegistryValue::Text("12"));

    writer.Entry("Number").SetNumber(0x01020304);
    EXPECT_EQ(Stored("Number"), RegistryValue::Number(0x01020304));
    const std::uint8_t bytes[] = {1, 0, 2};
    writer.Entry("Bytes").SetBinary(bytes, 3);
    EXPECT_EQ(Stored("Bytes"), RegistryValue::Binary({1, 0, 2}));

    CRegistry after;
    Open(after);
    EXPECT_EQ(after.Entry("Zoom").AsInt(), 12);
    // before took its snapshot ahead of the write and is not reopened, so it still reads Zoom as
    // absent and 0.
    EXPECT_FALSE(before.Entry("Zoom").Exists());
    EXPECT_EQ(before.Entry("Zoom").AsInt(), 0);
}

TEST_F(RegistryTest, emptyBinaryDoesNothing) {
    CRegistry registry;
    Open(registry);
    const std::uint8_t byte = 1;
    // A zero length leaves the entry absent with type 0 and writes nothing.
    registry.Entry("Bytes").SetBinary(&byte, 0);
    EXPECT_FALSE(registry.Entry("Bytes").Exists());
    EXPECT_EQ(registry.Entry("Bytes").Type(), 0);
    EXPECT_FALSE(Stored("Bytes"));
}

TEST_F(RegistryTest, textListSplitsAtZeros) {
    CRegistry registry;
    Open(registry);
    CRegEntry& entry = registry.Entry("List");
    // The seven bytes hold the items "ab" and "cd" and a closing zero. Text() stops at the first
    // zero, but the buffer keeps all seven bytes.
    entry.SetTextList("ab\0cd\0\0", 7);
    EXPECT_STREQ(entry.Text(), "ab");
    EXPECT_EQ(std::string(entry.Text(), 7), std::string("ab\0cd\0\0", 7));
    entry.SetTextList("a\0", 2); // too short to hold items
    EXPECT_STREQ(entry.Text(), "");
    // The list type is set even though the text is emptied.
    EXPECT_EQ(entry.Type(), 7);
}

TEST_F(RegistryTest, deleteKeepsTheOldValue) {
    m_store->Put(kConfigKey, "1", RegistryValue::Text("42"));
    CRegistry registry;
    Open(registry);
    CRegEntry& entry = registry.Entry("1");
    EXPECT_TRUE(entry.Delete());
    EXPECT_FALSE(entry.Exists());
    // The snapshot still holds the deleted value for reading.
    EXPECT_EQ(entry.AsInt(), 42);
    EXPECT_STREQ(entry.Text(), "42");
    EXPECT_FALSE(Stored("1"));
    EXPECT_FALSE(entry.Delete()); // nothing left to remove
    EXPECT_EQ(registry.CountExisting(), 0u);
}

TEST_F(RegistryTest, unopenedStoreChangesOnlyItsSnapshot) {
    m_store->m_bFailOpen = true;
    CRegistry registry;
    EXPECT_FALSE(registry.Open(platform::HKEY_CURRENT_USER, kConfigKey, kReadWrite));
    EXPECT_FALSE(registry.IsOpen());
    // With no key open, the setter still updates the snapshot, and Delete reports false.
    registry.Entry("Zoom").SetText("9");
    EXPECT_EQ(registry.Entry("Zoom").AsInt(), 9);
    EXPECT_FALSE(registry.Entry("Zoom").Delete());
    m_store->m_bFailOpen = false;
    EXPECT_FALSE(Stored("Zoom"));
}

TEST_F(RegistryTest, readOnlyStoreDoesNotWrite) {
    m_store->Put(kConfigKey, "1", RegistryValue::Text("/a.zelq"));
    CRegistry registry;
    Open(registry, platform::KEY_QUERY_VALUE);
    EXPECT_STREQ(registry.Entry("1").Text(), "/a.zelq");
    // With query access alone, neither SetText nor Delete reaches the store.
    registry.Entry("1").SetText("/b.zelq");
    EXPECT_FALSE(registry.Entry("1").Delete());
    EXPECT_EQ(Stored("1"), RegistryValue::Text("/a.zelq"));
}

TEST_F(RegistryTest, failedWritesAreNotReported) {
    CRegistry registry;
    Open(registry);
    m_store->m_bFailWrites = true;
    // SetText reports no failure, so the snapshot holds 9 while the store holds nothing.
    registry.Entry("Zoom").SetText("9");
    EXPECT_EQ(registry.Entry("Zoom").AsInt(), 9);
    EXPECT_FALSE(Stored("Zoom"));
}

// A name of 259 characters loads and one of 260 does not. A text of 2047 characters loads and one
// of 2048 does not. A 5000-byte binary value is treated as absent too.
TEST_F(RegistryTest, oversizedValuesCountAsMissing) {
    const std::string longestName(259, 'n');
    m_store->Put(kConfigKey, longestName, RegistryValue::Text("1"));
    m_store->Put(kConfigKey, std::string(260, 'm'), RegistryValue::Text("2"));
    m_store->Put(kConfigKey, "Full", RegistryValue::Text(std::string(2047, '3')));
    m_store->Put(kConfigKey, "Over", RegistryValue::Text(std::string(2048, '4')));
    m_store->Put(kConfigKey, "Big", RegistryValue::Binary(std::vector<std::uint8_t>(5000, '5')));
    CRegistry registry;
    Open(registry);
    EXPECT_EQ(registry.Entry(longestName).AsInt(), 1);
    EXPECT_FALSE(registry.Entry(std::string(260, 'm')).Exists());
    EXPECT_EQ(std::string(registry.Entry("Full").Text()).size(), 2047u);
    EXPECT_FALSE(registry.Entry("Over").Exists());
    EXPECT_FALSE(registry.Entry("Big").Exists());
}

TEST_F(RegistryTest, longTextReachesTheKeyWhole) {
    CRegistry registry;
    Open(registry);
    const std::string text(3000, 'p');
    // The store receives all 3000 characters, while the snapshot keeps only the first 2047.
    CRegEntry& entry = registry.Entry("Path").SetText(text);
    EXPECT_EQ(std::string(entry.Text()), text.substr(0, 2047));
    EXPECT_EQ(Stored("Path"), RegistryValue::Text(text));
}

TEST_F(RegistryTest, namesAreCutTo2047) {
    CRegistry registry;
    Open(registry);
    CRegEntry& entry = registry.Entry(std::string(3000, 'a'));
    EXPECT_EQ(entry.Name().size(), 2047u);
    // Both names are cut to 2047 characters and compared without case, so 2500 'A's finds the
    // entry made for 3000 'a's.
    EXPECT_EQ(&registry.Entry(std::string(2500, 'A')), &entry);
}

TEST_F(RegistryTest, reopeningTheSamePathKeepsEntries) {
    m_store->Put(kConfigKey, "Zoom", RegistryValue::Text("5"));
    CRegistry registry;
    Open(registry);
    CRegEntry& zoom = registry.Entry("Zoom");
    CRegEntry& missing = registry.Entry("Gone");
    m_store->Put(kConfigKey, "Zoom", RegistryValue::Text("8"));
    // The same path in other letters' case counts as the same key. Entries keep their addresses,
    // values are read afresh (Zoom is now 8), and the absent entry stays absent.
    registry.Open(platform::HKEY_CURRENT_USER, "software\\qerano\\vantrel\\CONFIG", kReadWrite);
    EXPECT_EQ(&registry.Entry("Zoom"), &zoom);
    EXPECT_EQ(zoom.AsInt(), 8);
    EXPECT_EQ(registry.Count(), 2u);
    EXPECT_FALSE(missing.Exists());

    // Opening a different key empties the snapshot.
    registry.Open(platform::HKEY_CURRENT_USER, kWavelengthKey, kReadWrite);
    EXPECT_EQ(registry.Count(), 0u);
}

TEST_F(RegistryTest, defaultValueHasTheEmptyName) {
    m_store->Put(kMethodsKey, "", RegistryValue::Text("junk"));
    m_store->Put(kMethodsKey, "1", RegistryValue::Text("/m.zelq"));
    CRegistry methods;
    methods.Open(platform::HKEY_CURRENT_USER, kMethodsKey, kReadWrite);
    EXPECT_EQ(methods.CountExisting(), 2u);
    // The empty name stands for the key's unnamed value, which counts as existing and can be
    // deleted like any other.
    EXPECT_TRUE(methods.Entry("").Delete());
    EXPECT_EQ(methods.CountExisting(), 1u);
    EXPECT_FALSE(m_store->Get(kMethodsKey, ""));
}

} // namespace
