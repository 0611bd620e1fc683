// The rating prompt on the game's transition canvas: stars lighting up as the panel opens, the
// review flow and the feedback e-mail on the first of every three postponements.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "level/transition_effect.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/loader.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/services/links.h"
#include "platform/services/review.h"
#include "platform/services/settings.h"
#include "platform/ui/image.h"
#include "state/global_values.h"

using namespace zentle;

namespace {

// Runs the prompt on the canvas from the test assets, with every opened link caught in a list
// instead of reaching a browser or mail program. The review service, settings and preferences are
// shared by the whole program and are set afresh for each test.
class RatingPromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::inMemory();
        GlobalValues::resetForTests();
        Log::clear();
        Audio::setOutput(std::make_unique<NullAudioOutput>());
        StoreReview::set(nullptr);
        Settings::set(AppSettings{});
        // The opener holds a pointer to this fixture, so TearDown must remove it before the
        // fixture is destroyed.
        Links::setOpener([this](const std::string& url) { opened.push_back(url); });
        m_previousAssets = Resources::assetDir();
        Resources::setAssetDir(ZENTLE_TEST_ASSETS);
        Resources::clearCache();
        Object* canvas = Loader::instantiate("Persistent/TransitionCanvas", nullptr);
        ASSERT_NE(canvas, nullptr);
        engine.dontDestroyOnLoad(canvas);
        effect = canvas->get<TransitionEffect>();
        ASSERT_NE(effect, nullptr);
        engine.run(0.05);
    }

    void TearDown() override {
        Links::setOpener(nullptr);
        StoreReview::set(nullptr);
        Resources::setAssetDir(m_previousAssets);
        Resources::clearCache();
    }

    /// Opens the prompt, lets it settle, and presses Later.
    void postpone() {
        effect->ChkRate();
        engine.run(2.5);
        effect->RateLater();
        // Lets the prompt close, so that the next postponement opens it from the hidden state.
        engine.run(0.5);
    }

    // Counts the addresses that start with "mailto:"; rfind with position 0 looks at the start
    // alone. Store pages land in the same list and must not count.
    int mails() const {
        int n = 0;
        for (const std::string& u : opened)
            if (u.rfind("mailto:", 0) == 0) ++n;
        return n;
    }

    Engine engine;
    TransitionEffect* effect = nullptr;
    std::vector<std::string> opened;

private:
    std::string m_previousAssets;
};

// IsRated goes from 0 to 9 over three postponements. The mail opens on the first, at 0, and again
// on the fourth, at 9.
TEST_F(RatingPromptTest, TheFirstPostponementOpensTheFeedbackMailTheNextTwoDoNot) {
    postpone();
    ASSERT_EQ(opened.size(), 1u);
    // Compared as a whole, so any change to the wording or to the percent-encoding of the mail
    // fails here.
    EXPECT_EQ(opened[0],
              "mailto:" + Settings::feedbackEmail() +
                  "?subject=%20Zentle%20User%20Feedback%20For%20Google%20Play%20Store"
                  "&body=Share%20Your%20Feedback%20or%20Idea%27s%20To%20Improve%20Your%20Experience%20or%20Find%20a%20"
                  "Different%20Game%20That%20You%20Might%20Enjoy%20More.");
    postpone();
    postpone();
    EXPECT_EQ(mails(), 1);
    EXPECT_EQ(Prefs::getInt("IsRated", 0), 9);
    postpone();  // the fourth: 9 is a multiple of 9 again
    EXPECT_EQ(mails(), 2);
}

TEST_F(RatingPromptTest, RatingStartsTheReviewAndSilencesTheMailForGood) {
    effect->ChkRate();
    engine.run(2.5);
    effect->RateUS();
    engine.run(0.5);
    EXPECT_EQ(StoreReview::get().requestCount(), 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], Settings::storeUrl());  // the desktop's review flow is the store page
    EXPECT_EQ(Prefs::getInt("IsRated", 0), 1);
    // Six postponements cover two rounds of three; starting from 0 they would open two mails, on
    // the first and the fourth. From the 1 that rating stores, none may open.
    for (int i = 0; i < 6; ++i) postpone();
    EXPECT_EQ(mails(), 0);
}

// Reports failure at once, inside the request, so the test below needs no engine time before it
// looks at the opened links.
class FailingReview : public StoreReview {
public:
    void requestReview(std::function<void(bool)> onDone) override {
        ++m_requests;
        // Calling an empty std::function would throw.
        if (onDone) onDone(false);
    }
};

TEST_F(RatingPromptTest, AFailedReviewOpensTheStorePage) {
    StoreReview::set(std::make_unique<FailingReview>());
    effect->RateUS();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], Settings::storeUrl());
}

// Follows one showing by the clock: at 0.6 s only the shade is up, at 1.15 s the panel is there,
// at 1.7 s some of the stars are lit, and at 3.2 s all of them are.
TEST_F(RatingPromptTest, StarsLightUpOneAfterAnotherAsThePanelComesIntoView) {
    Object* panel = effect->RateUSPnl.get();
    Object* shade = panel->parent();
    std::vector<Object*> stars = effect->rateStars->children();
    ASSERT_FALSE(stars.empty());
    auto lit = [&] {
        int n = 0;
        // Each comparison adds 1 for a star that carries the gold sprite and 0 for any other.
        for (Object* s : stars) n += s->get<Image>()->sprite == effect->GoldStar;
        return n;
    };
    // Lighting them first makes the next check meaningful: a count of 0 then proves that ChkRate
    // cleared the stars.
    for (Object* s : stars) s->get<Image>()->sprite = effect->GoldStar;  // left lit by an earlier showing

    effect->ChkRate();
    EXPECT_EQ(lit(), 0);
    EXPECT_TRUE(shade->activeSelf());
    engine.run(0.6);
    // The shade is still fading in: the panel and its stars wait.
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(lit(), 0);
    engine.run(0.55);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_NEAR(shade->get<Image>()->color.a, 0.75f, 0.01f);
    engine.run(0.55);
    const int early = lit();
    EXPECT_GT(early, 0);
    // Fewer than all shows that the stars light in turn; this needs at least two stars on the
    // panel.
    EXPECT_LT(early, int(stars.size()));
    engine.run(1.5);
    EXPECT_EQ(lit(), int(stars.size()));
    EXPECT_NEAR(panel->localScale().x, 1.f, 0.02f);

    effect->RateLater();
    engine.run(0.4);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(shade->activeSelf());
}

}  // namespace
