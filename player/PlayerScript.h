#pragma once

#include <string>
#include <vector>

// A scripted play: timed touches, drags and keys, and the moments to take screenshots. The text
// format (docs/player.md) has one command a line; '#' starts a comment.
struct PlayerCommand {
    enum class Kind { Wait, Until, Tap, Drag, Down, Move, Up, Key, Shot, Background, Foreground, Note };

    Kind kind = Kind::Wait;
    // Seconds for wait and drag (the longest wait for until); the number of frames a command takes
    // follows from it.
    double seconds = 0.0;
    // Points in the 640 x 960 design box (bottom-left origin), or a key code.
    float x = 0.0f, y = 0.0f, x2 = 0.0f, y2 = 0.0f;
    int touchId = 0;
    int keyCode = 0;
    // The screenshot's name, a note's text, or the scene class until waits for.
    std::string text;
    int line = 0;
};

class PlayerScript {
public:
    // Longest wait or drag, and the farthest a position may lie from the design box's origin: a
    // script asking for more has a typo, and would otherwise hang the run or overflow a frame count.
    static constexpr double MAX_SECONDS = 600.0;
    static constexpr float MAX_COORDINATE = 100000.0f;

    // False with a message naming the line when the text has a fault.
    bool parse(const std::string& text, std::string& error);
    bool load(const std::string& path, std::string& error);

    const std::vector<PlayerCommand>& commands() const { return commands_; }

private:
    std::vector<PlayerCommand> commands_;
};
