/*
 * Turns script text into a list of checked commands. load reads a file and hands its text to
 * parse, which takes the text line by line, reads the verb, fills in one command with the
 * arguments that verb needs and then holds it against the limits. The first bad line ends the
 * parse with a message that names it. Commands that get through carry their line number, so the
 * player can point back to the script.
 */
#include "player/PlayerScript.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

constexpr int kBackKeyCode = 6;

// Reads the numbers in the order of the list and stops at the first that is missing or malformed.
// Those read before it keep their new values.
bool readNumbers(std::istringstream& in, std::initializer_list<float*> targets) {
    for (float* target : targets) {
        if (!(in >> *target)) {
            return false;
        }
    }
    return true;
}

// A wait may be zero, while until and drag pass false for zeroAllowed and need a positive time.
// Negative times are refused for all of them.
bool readSeconds(std::istringstream& in, double& seconds, bool zeroAllowed) {
    return static_cast<bool>(in >> seconds) && (zeroAllowed ? seconds >= 0.0 : seconds > 0.0);
}

// The test for finite values comes first because a NaN would pass the comparison: NaN > limit is
// false.
bool farOut(float coordinate) {
    return !std::isfinite(coordinate) || std::fabs(coordinate) > PlayerScript::MAX_COORDINATE;
}

// What of a well-formed command lies beyond the script's limits; empty when nothing does.
std::string beyondLimits(const PlayerCommand& command, const std::string& verb) {
    char text[160];
    // Only these three kinds carry a time. The comparison is written as a negation so that a NaN
    // counts as beyond the limit too: 600 passes, 600.5 does not.
    if ((command.kind == PlayerCommand::Kind::Wait || command.kind == PlayerCommand::Kind::Until ||
         command.kind == PlayerCommand::Kind::Drag) &&
        !(command.seconds <= PlayerScript::MAX_SECONDS)) {
        std::snprintf(text, sizeof text, "'%s' of %g seconds is beyond the limit of %g", verb.c_str(),
                      command.seconds, PlayerScript::MAX_SECONDS);
        return text;
    }
    // All four coordinates are checked for every kind of command. Those a command does not use are
    // still 0 and pass.
    for (const float coordinate : {command.x, command.y, command.x2, command.y2}) {
        if (farOut(coordinate)) {
            std::snprintf(text, sizeof text, "'%s' at %g is beyond the limit of %g points", verb.c_str(),
                          static_cast<double>(coordinate), static_cast<double>(PlayerScript::MAX_COORDINATE));
            return text;
        }
    }
    return {};
}

} // namespace

// When the file cannot be opened, parse is not reached and the commands of an earlier load stay in
// place.
bool PlayerScript::load(const std::string& path, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read the script " + path;
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    return parse(text.str(), error);
}

// Starts from an empty list each time. On false, the list holds the commands before the faulty
// line, so use it only when the answer is true. On success error is left untouched.
bool PlayerScript::parse(const std::string& text, std::string& error) {
    commands_.clear();
    std::istringstream lines(text);
    std::string rawLine;
    int lineNumber = 0;
    while (std::getline(lines, rawLine)) {
        ++lineNumber;
        // Without a '#', find gives npos and substr keeps the whole line. The cut comes before any
        // verb is known, so a note's text ends at a '#' as well.
        const std::string line = rawLine.substr(0, rawLine.find('#'));
        std::istringstream in(line);
        std::string verb;
        // Empty lines and lines with only a comment are skipped after being counted, so the
        // numbers in messages match the file.
        if (!(in >> verb)) {
            continue;
        }
        PlayerCommand command;
        command.line = lineNumber;
        bool ok = true;
        if (verb == "wait") {
            command.kind = PlayerCommand::Kind::Wait;
            ok = readSeconds(in, command.seconds, true);
        } else if (verb == "until") {
            command.kind = PlayerCommand::Kind::Until;
            ok = static_cast<bool>(in >> command.text) && readSeconds(in, command.seconds, false);
        } else if (verb == "tap") {
            command.kind = PlayerCommand::Kind::Tap;
            ok = readNumbers(in, {&command.x, &command.y});
        } else if (verb == "drag") {
            command.kind = PlayerCommand::Kind::Drag;
            ok = readNumbers(in, {&command.x, &command.y, &command.x2, &command.y2}) &&
                 readSeconds(in, command.seconds, false);
        } else if (verb == "down" || verb == "move" || verb == "up") {
            command.kind = verb == "down"   ? PlayerCommand::Kind::Down
                           : verb == "move" ? PlayerCommand::Kind::Move
                                            : PlayerCommand::Kind::Up;
            ok = static_cast<bool>(in >> command.touchId) && readNumbers(in, {&command.x, &command.y});
        } else if (verb == "key") {
            command.kind = PlayerCommand::Kind::Key;
            std::string key;
            ok = static_cast<bool>(in >> key);
            // The word back stands for a fixed code; any other word has to start with a number,
            // which becomes the key code.
            if (ok && key == "back") {
                command.keyCode = kBackKeyCode;
            } else if (ok) {
                std::istringstream code(key);
                ok = static_cast<bool>(code >> command.keyCode);
            }
        } else if (verb == "shot") {
            command.kind = PlayerCommand::Kind::Shot;
            ok = static_cast<bool>(in >> command.text);
        } else if (verb == "background") {
            command.kind = PlayerCommand::Kind::Background;
        } else if (verb == "foreground") {
            command.kind = PlayerCommand::Kind::Foreground;
        } else if (verb == "note") {
            command.kind = PlayerCommand::Kind::Note;
            // Skips the blanks after the verb and takes the rest of the line, spaces included. A
            // note without text is accepted and stays empty.
            std::getline(in >> std::ws, command.text);
        } else {
            error = "line " + std::to_string(lineNumber) + ": unknown command '" + verb + "'";
            return false;
        }
        if (!ok) {
            error = "line " + std::to_string(lineNumber) + ": bad arguments for '" + verb + "'";
            return false;
        }
        if (const std::string beyond = beyondLimits(command, verb); !beyond.empty()) {
            error = "line " + std::to_string(lineNumber) + ": " + beyond;
            return false;
        }
        commands_.push_back(command);
    }
    return true;
}
