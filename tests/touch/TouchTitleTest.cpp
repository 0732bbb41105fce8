// How the Touch list names a touch: its title line or first comment, with its length.
#include "touch/catalogue/TouchTitle.h"

#include <gtest/gtest.h>

namespace touch {
namespace {

std::string Title(const std::string& text) {
    TextError error;
    const std::optional<TouchText> read = ReadTouchText(text, error);
    EXPECT_TRUE(read.has_value()) << error.message;
    return read ? TouchTitle(text, *read, "/touches/my-bob.touch") : std::string();
}

TEST(TouchTitle, TitleLineElseFirstCommentElseTheFilesName) {
    const std::pair<const char*, const char*> cases[] = {
        // The bundled touches' first lines.
        {"// 720 Plain Bob Minor: the extent, in three parts.\n6 bells\n720 rows\nprove +x",
         "720 Plain Bob Minor"},
        {"// 5600 Cambridge Surprise Major: five parts, the courses\n// (M: the tenor)\n"
         "8 bells\nprove +x",
         "5600 Cambridge Surprise Major"},
        // A title line wins over the comment; the length goes before a title without it.
        {"// Sunday's touch\n6 bells\n720 rows\ntitle \"Plain Bob Minor\"\nprove +x",
         "720 Plain Bob Minor"},
        {"6 bells\n120 rows\ntitle \"Plain Bob Minor 120\"\nprove +x", "Plain Bob Minor 120"},
        {"6 bells\n120 rows\ntitle \"1120 Bob\"\nprove +x", "120 1120 Bob"},
        // A comment after a statement is no title; a full stop ends one.
        {"6 bells // six\n// Bob Minor, twice round.\nprove +x", "Bob Minor, twice round"},
        {"6 bells\n  //   Called from the back  \nprove +x", "Called from the back"},
        // Nothing to name it by: the file's name.
        {"6 bells\nprove +x", "my-bob"},
        {"//\n6 bells\nprove +x", "my-bob"},
        {"6 bells\ntitle \"  \"\nprove +x", "my-bob"},
    };
    for (const auto& [text, title] : cases)
        EXPECT_EQ(Title(text), title) << text;
}

} // namespace
} // namespace touch
