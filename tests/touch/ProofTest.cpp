// Proving touches: published touches that are true, touches that are false or do not come
// round, extents, and calling positions against touches written out lead by lead.
#include "touch/Proof.h"
#include "tests/touch/TouchFixture.h"
#include "touch/Ring.h"
#include "touch/TouchFile.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace touch {
namespace {

struct Proved {
    std::string text;                     // the provers' two lines, or the error
    std::vector<std::string> rows, calls; // rows after rounds, and each one's call
};

Proved Prove(const std::string& source) {
    Proved proved;
    const std::optional<Touch> touch =
        ReadTouch(source, "t.touch", testing::LibraryImporter(), proved.text);
    if (!touch)
        return proved;
    CProver prover(touch->stage, touch->extents);
    TextError error;
    const auto sink = [&](const Row& row, std::string_view call) {
        prover.Add(row);
        proved.rows.push_back(RowText(row));
        proved.calls.emplace_back(call);
    };
    if (!Ring(*touch, sink, error)) {
        proved.text = Where("t.touch", error);
        return proved;
    }
    proved.text = ProofText(prover.Finish());
    return proved;
}

TEST(Proof, PublishedTouchesAreTrue) {
    EXPECT_EQ(Prove("// 120 Plain Bob Minor\n6 bells\nimport \"Plain Bob Minor\"\n"
                    "prove 2(b, 3p, b)\n")
                  .text,
              "120 rows ending in 123456\ntrue\n");
    EXPECT_EQ(Prove("// 5600 Cambridge Surprise Major\n8 bells\n"
                    "Cambridge = &-3-4-25-36-4-5-6-7\n"
                    "p = Cambridge, +2\nb = Cambridge, +4\n"
                    "M  = p,p,b,p,p,p,p\nMW = p,p,b,b,p,p,p\nWH = p,p,p,b,p,p,b\n"
                    "H  = p,p,p,p,p,p,b\nprove 5(M, MW, WH, H, H)\n")
                  .text,
              "5600 rows ending in 12345678\ntrue\n");
    // The plain courses: 60 rows of Plain Bob Minor, 84 of Stedman Triples.
    EXPECT_EQ(Prove("6 bells; import \"Plain Bob Minor\"; prove 5p").text,
              "60 rows ending in 123456\ntrue\n");
    EXPECT_EQ(Prove("7 bells; import \"Stedman Triples\"; prove 14p").text,
              "84 rows ending in 1234567\ntrue\n");
}

TEST(Proof, CallingPositionsRingWhatTheLeadsWrittenOutRing) {
    // The 5600 again with the courses named by their calling positions and the Cambridge
    // Major of the methods library: M, W and H find the leads that the definitions above
    // name by hand.
    const Proved byPositions = Prove("8 bells\nimport \"Cambridge Surprise Major\"\n"
                                     "prove 5(M, MW, WH, H, H)\n");
    const Proved byLeads = Prove("8 bells\nimport \"Cambridge Surprise Major\"\n"
                                 "M  = p,p,b,p,p,p,p\nMW = p,p,b,b,p,p,p\nWH = p,p,p,b,p,p,b\n"
                                 "H  = p,p,p,p,p,p,b\nprove 5(M, MW, WH, H, H)\n");
    EXPECT_EQ(byPositions.text, "5600 rows ending in 12345678\ntrue\n");
    EXPECT_EQ(byPositions.rows, byLeads.rows);
    // Each call is marked on the lead head it makes, with its position.
    ASSERT_EQ(byPositions.calls.size(), 5600U);
    EXPECT_EQ(byPositions.calls[3 * 32 - 1], "-M");
    EXPECT_EQ(byPositions.rows[3 * 32 - 1][5], '8');
    EXPECT_EQ(byLeads.calls[3 * 32 - 1], "-");
    // Singles name their position too, and the observation bell comes home at the end.
    const Proved single = Prove("6 bells\nimport \"Plain Bob Minor\"\nprove sH\n");
    EXPECT_EQ(single.calls.back(), "sH");
    EXPECT_EQ(single.rows.back().substr(5), "6");
}

TEST(Proof, FalseNamesTheFirstRepeat) {
    // A bob course of Plain Bob Minor rung twice: row 61 is rounds again, which repeats row 0.
    EXPECT_EQ(Prove("6 bells; import \"Plain Bob Minor\"; prove 10p").text,
              "120 rows ending in 123456\nfalse: row 60 (123456) repeats row 0\n");
    EXPECT_EQ(Prove("4 bells\nprove +x.14.x.14.x.x").text,
              "6 rows ending in 4321\nfalse: row 6 (4321) repeats row 4\n");
}

TEST(Proof, TrueButNotRound) {
    EXPECT_EQ(Prove("6 bells; import \"Plain Bob Minor\"; prove 2p").text,
              "24 rows ending in 156342\ntrue, not round\n");
    EXPECT_EQ(Prove("6 bells\nprove +x").text, "1 row ending in 214365\ntrue, not round\n");
}

TEST(Proof, ExtentsAllowEachRowThatManyTimes) {
    const std::string twice = "6 bells; import \"Plain Bob Minor\"; prove 10p";
    EXPECT_EQ(Prove("2 extents\n" + twice).text, "120 rows ending in 123456\ntrue\n");
    EXPECT_EQ(Prove("2 extents\n6 bells; import \"Plain Bob Minor\"; prove 15p").text,
              "180 rows ending in 123456\nfalse: row 120 (123456) repeats row 0\n");
}

TEST(Proof, ProverTellsRowsApartBeyondEightBells) {
    // Above eight bells rows are packed into a number, above sixteen hashed: the same answers.
    EXPECT_EQ(Prove("9 bells; import \"Stedman Caters\"; prove 18p").text,
              "108 rows ending in 123456789\ntrue\n");
    for (const int stage : {12, 16, 18}) {
        CProver prover(stage, 1);
        Row row = Rounds(stage);
        std::swap(row[10], row[11]);
        Row other = row;
        std::swap(other[0], other[1]);
        prover.Add(row);
        prover.Add(other);
        prover.Add(Rounds(stage));
        prover.Add(row);
        const ProofResult result = prover.Finish();
        ASSERT_TRUE(result.repeat) << stage;
        EXPECT_EQ(result.repeat->row, 3) << stage;
        EXPECT_EQ(result.repeat->first, 0) << stage;
        EXPECT_EQ(RowText(result.repeat->bells), RowText(Rounds(stage))) << stage;
        EXPECT_FALSE(result.round);
    }
}

// Rows are kept once, as bytes, by the prover: its table holds where each row first came, and
// grows as rows come, still telling every row apart and counting the extents.
TEST(Proof, RowsAreKeptOnceAsBytesAndToldApartPastTheTablesGrowth) {
    constexpr int kStage = 32;
    CProver prover(kStage, 2);
    std::vector<Row> rung;
    for (int k = 1; k <= 5000; ++k) { // distinct rows: pairs of places swapped as k's bits
        Row row = Rounds(kStage);
        for (int bit = 0; bit < 13; ++bit)
            if ((k >> bit) & 1)
                std::swap(row[static_cast<std::size_t>(2 * bit)],
                          row[static_cast<std::size_t>(2 * bit + 1)]);
        rung.push_back(row);
        prover.Add(row);
    }
    prover.Add(rung[1234]); // a second time: within two extents
    EXPECT_FALSE(prover.Finish().repeat);
    prover.Add(rung[1234]); // a third
    const ProofResult result = prover.Finish();
    ASSERT_TRUE(result.repeat);
    EXPECT_EQ(result.repeat->row, 5002);
    EXPECT_EQ(result.repeat->first, 1235);
    const std::vector<unsigned char> rows = prover.TakeRows();
    ASSERT_EQ(rows.size(), std::size_t{5003} * kStage);
    EXPECT_TRUE(std::equal(rung[4999].begin(), rung[4999].end(), rows.begin() + 5000 * kStage));
}

} // namespace
} // namespace touch
