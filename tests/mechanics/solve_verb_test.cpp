// The script verb `solve` finishes each fixture level with pointer input alone.
#include "mechanics/drag_drop.h"
#include "mechanics_fixture.h"

namespace zentle::testing {
namespace {

class SolveVerbTest : public MechanicsFixture {
protected:
    // Runs the verb's own argument check before the run. ASSERT_NE cannot be used in a function
    // that returns a value, so a missing verb also returns an error result instead of going on
    // through the null entry.
    ScriptResult solve(std::vector<std::string> args = {}) {
        const ScriptVerbs::Entry* e = ScriptVerbs::find("solve");
        EXPECT_NE(e, nullptr);
        if (!e) return ScriptResult::error("no solve verb");
        if (e->check) {
            EXPECT_EQ(e->check(args, ""), "");
        }
        ScriptCall call{"solve", args, "", "test", 1, host, {}};
        return e->run(call);
    }
};

TEST_F(SolveVerbTest, FinishesEveryKindOfFixtureLevel) {
    // 0 placing with slots, 1 sequence, 2 record player, 3 clear-out.
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        openLevel(index);
        const ScriptResult r = solve();
        EXPECT_EQ(r.status, ScriptResult::Status::Ok) << r.message;
        EXPECT_FALSE(gc->islvlPlaying);
        EXPECT_TRUE(TransitionEffect::instance->Panel->child(1)->activeSelf());
        // One fixture object serves all four rounds, so the transition is reset before the next
        // level opens.
        TransitionEffect::instance->ResetValue();
    }
}

TEST_F(SolveVerbTest, NamesTheLevelWhenTimeRunsOut) {
    openLevel(0);
    const ScriptResult r = solve({"1"});
    EXPECT_EQ(r.status, ScriptResult::Status::Failed);
    // The text repeats the limit that was passed in: the argument "1" gives "after 1 s".
    EXPECT_EQ(r.message, "level index 0 (model 0) not done after 1 s");
}

TEST_F(SolveVerbTest, RejectsBadSeconds) {
    const ScriptVerbs::Entry* e = ScriptVerbs::find("solve");
    ASSERT_NE(e, nullptr);
    // The check returns an empty string for good arguments and some other text for bad ones.
    EXPECT_NE(e->check({"soon"}, ""), "");
    EXPECT_NE(e->check({"0"}, ""), "");
    EXPECT_NE(e->check({"1", "2"}, ""), "");
    EXPECT_EQ(e->check({"30"}, ""), "");
}

}  // namespace
}  // namespace zentle::testing
