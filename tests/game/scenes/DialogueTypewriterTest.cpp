// The dialogue box's typewriter on the lounge's first lines: one character
// every second frame, a tap on the box shows the whole line, a new line never
// carries letters of the old one, an empty line ends at once.
#include "LocationFixture.h"

#include "engine/ui/Text.h"
#include "game/story/TextWriteEffect.h"

using namespace wn;

TEST_F(LocationFixture, TypewriterTypesEverySecondFrameAndATapShowsTheWholeLine) {
    Story_level_script_handler& sh = open();
    Text& text = *sh.dialogue_text;
    auto& writer = *text.getComponent<TextWriteEffect>();
    const std::string line = "Grandma left me her house. And, it seems, all of her dust.";
    ASSERT_EQ(writer.DialogueText, line);
    size_t before = text.text.size();
    frames(20);
    EXPECT_NEAR(double(text.text.size() - before), 10.0, 1.0);
    EXPECT_EQ(line.substr(0, text.text.size()), text.text);
    int rest = 0;
    while (writer.isTyping() && rest < 400) {
        frames(1);
        ++rest;
    }
    EXPECT_EQ(text.text, line);
    EXPECT_NEAR(double(20 + rest + 3), 2.0 * double(line.size()), 4.0);

    // The next line, hurried by a tap on the box.
    tap("Overlay/DialoguePanel/Box/NextButton");
    const std::string second = "Theo! You promised to help. Bring a broom. Bring two.";
    ASSERT_EQ(writer.DialogueText, second);
    EXPECT_LT(text.text.size(), second.size());
    tap("Overlay/DialoguePanel/Box");
    frames(2);
    EXPECT_EQ(text.text, second);
    EXPECT_FALSE(writer.isTyping());
}

TEST_F(LocationFixture, TypewriterRestartsCleanlyAndAnEmptyLineEndsAtOnce) {
    Story_level_script_handler& sh = open();
    Text& text = *sh.dialogue_text;
    auto& writer = *text.getComponent<TextWriteEffect>();
    frames(6);
    writer.stopTyping();
    EXPECT_EQ(text.text, "");
    text.setText("Hello there");
    writer.StartTyping();
    frames(40);
    EXPECT_EQ(text.text, "Hello there");

    text.setText("");
    writer.StartTyping();
    frames(2);
    EXPECT_FALSE(writer.isTyping());
    EXPECT_EQ(text.text, "");
}
