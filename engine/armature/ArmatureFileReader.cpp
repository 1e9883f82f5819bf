/*
 * Turns export text into armature data, all or nothing. read() checks the root object and hands
 * each entry to readArmature, which reads the bones, sorts parents first and only then reads the
 * movements, because key frames take their defaults and display limits from the bones. Small
 * wrappers over JsonFields fetch the values, and a "where" string grows on the way down so that an
 * error can say which bone, movement or frame is wrong. Faults travel up as exceptions, which
 * read() converts into the result's error text.
 */
#include "engine/armature/ArmatureFileReader.h"

#include "engine/base/ContentError.h"
#include "engine/base/JsonFields.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <set>

namespace engine {

namespace {

using Json = JsonFields::Json;

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

// Being noreturn, this lets callers carry on after a failed check without an else branch;
// easing(), for one, dereferences its optional right after it.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    ContentError::raise(where, what);
}

// Owns a new data object without leaving a reference in the autorelease pool.
template <class T> RefPtr<T> makeData() {
    return RefPtr<T>::adopt(new T());
}

const Json* member(const Json& object, const char* key) {
    return JsonFields::member(object, key);
}

float number(const Json& object, const char* key, float fallback, const std::string& where) {
    return JsonFields::number(object, key, fallback, where);
}

int integer(const Json& object, const char* key, int fallback, const std::string& where) {
    // Passes the full int range, so limits that depend on other data, such as a movement's
    // duration, are left to the callers to check.
    return JsonFields::integer(object, key, fallback, kIntMin, kIntMax, where);
}

bool boolean(const Json& object, const char* key, bool fallback, const std::string& where) {
    return JsonFields::boolean(object, key, fallback, where);
}

std::string text(const Json& object, const char* key, const std::string& where, bool required) {
    return JsonFields::string(object, key, where, required);
}

const Json& array(const Json& object, const char* key, const std::string& where) {
    return JsonFields::array(object, key, where);
}

void requireObject(const Json& value, const std::string& where) {
    JsonFields::requireObject(value, where);
}

uint8_t opacity(const Json& object, uint8_t fallback, const std::string& where) {
    // The cast to a byte relies on the 0 to 255 limits passed here.
    return static_cast<uint8_t>(JsonFields::integer(object, "opacity", fallback, 0, 255, where));
}

Color3B color(const Json& object, const Color3B& fallback, const std::string& where) {
    const Json* value = member(object, "color");
    if (value == nullptr) {
        return fallback;
    }
    const auto c = JsonFields::toChannels<3>(*value, JsonFields::path(where, "color"));
    return {c[0], c[1], c[2]};
}

// "rotation" sets both skews; "skewX"/"skewY" then override one each.
void skews(const Json& object, float& skewX, float& skewY, const std::string& where) {
    // The values already in skewX and skewY act as defaults, so callers must set them first.
    // Starting from 10 and 20, a rotation of 30 with a skewY of 5 gives 30 and 5, while a lone
    // skewX of 7 gives 7 and 20.
    if (member(object, "rotation") != nullptr) {
        skewX = number(object, "rotation", 0.0f, where);
        skewY = skewX;
    }
    skewX = number(object, "skewX", skewX, where);
    skewY = number(object, "skewY", skewY, where);
}

TweenEasing easing(const Json& object, TweenEasing fallback, const std::string& where) {
    const Json* value = member(object, "easing");
    if (value == nullptr) {
        return fallback;
    }
    // The fallback covers only an absent key; a name that is present but unknown is a fault, so a
    // misspelt easing can't pass as the default.
    const std::string name = JsonFields::toString(*value, JsonFields::path(where, "easing"));
    std::optional<TweenEasing> known = tweenEasingFromName(name);
    if (!known) {
        fail(where, "unknown easing \"" + name + "\"");
    }
    return *known;
}

DisplayData readDisplay(const Json& json, const std::string& where) {
    requireObject(json, where);
    DisplayData display;
    const std::string type = text(json, "type", where, true);
    if (type == "image") {
        display.type = DisplayType::Image;
        display.name = text(json, "path", where, true);
    } else if (type == "armature") {
        display.type = DisplayType::Armature;
        display.name = text(json, "armature", where, true);
    } else if (type == "particle") {
        display.type = DisplayType::Particle;
        display.name = text(json, "path", where, true);
    } else {
        fail(where, "unknown display type \"" + type + "\"");
    }
    // The skin is read the same way for each display type; only the meaning of `name` depends on
    // the type.
    SkinData& skin = display.skin;
    skin.x = number(json, "x", 0.0f, where);
    skin.y = number(json, "y", 0.0f, where);
    skin.scaleX = number(json, "scaleX", 1.0f, where);
    skin.scaleY = number(json, "scaleY", 1.0f, where);
    skews(json, skin.skewX, skin.skewY, where);
    return display;
}

RefPtr<BoneData> readBone(const Json& json, const std::string& where) {
    requireObject(json, where);
    RefPtr<BoneData> bone = makeData<BoneData>();
    bone->name = text(json, "name", where, true);
    if (bone->name.empty()) {
        fail(where, "\"name\" is empty");
    }
    // From here on errors carry the bone's name as well as its position in the list.
    const std::string here = where + " \"" + bone->name + "\"";
    bone->parentName = text(json, "parent", here, false);
    bone->x = number(json, "x", 0.0f, here);
    bone->y = number(json, "y", 0.0f, here);
    bone->scaleX = number(json, "scaleX", 1.0f, here);
    bone->scaleY = number(json, "scaleY", 1.0f, here);
    skews(json, bone->skewX, bone->skewY, here);
    bone->zOrder = integer(json, "z", 0, here);
    bone->opacity = opacity(json, 255, here);
    bone->color = color(json, Color3B::WHITE, here);
    const Json& displays = array(json, "displays", here);
    for (std::size_t i = 0; i < displays.size(); ++i) {
        bone->displays.push_back(readDisplay(displays[i], here + " display " + std::to_string(i)));
    }
    // Displays are read before this point because their count sets both the default and the limit
    // of the index. Three displays allow -1 to 2 and default to 0; with none, only -1 passes.
    const int count = static_cast<int>(bone->displays.size());
    bone->displayIndex = integer(json, "displayIndex", count > 0 ? 0 : -1, here);
    if (bone->displayIndex < -1 || bone->displayIndex >= count) {
        fail(here, "\"displayIndex\" " + std::to_string(bone->displayIndex) + " is not -1 or a display");
    }
    return bone;
}

// Parents before children, keeping file order otherwise; unknown parents and cycles are faults.
std::vector<RefPtr<BoneData>> orderBones(std::vector<RefPtr<BoneData>> bones, const std::string& where) {
    // Parents are referred to by name, so a duplicate would make such a reference ambiguous.
    std::set<std::string> names;
    for (const RefPtr<BoneData>& bone : bones) {
        if (!names.insert(bone->name).second) {
            fail(where, "bone \"" + bone->name + "\" is defined twice");
        }
    }
    // Checking for unknown parents in a pass of its own means that a bone which can't be placed
    // later must be caught behind a cycle.
    for (const RefPtr<BoneData>& bone : bones) {
        if (!bone->parentName.empty() && !names.contains(bone->parentName)) {
            fail(where, "bone \"" + bone->name + "\" has an unknown parent \"" + bone->parentName + "\"");
        }
    }
    // Each round takes the first remaining bone whose parent is already placed. For a file listing
    // C (parent B), A (no parent), B (parent A), the rounds pick A, then B, then C. A round either
    // removes one bone or fails, so the loop ends.
    std::vector<RefPtr<BoneData>> ordered;
    std::set<std::string> placed;
    while (!bones.empty()) {
        auto ready = std::find_if(bones.begin(), bones.end(), [&](const RefPtr<BoneData>& bone) {
            return bone->parentName.empty() || placed.contains(bone->parentName);
        });
        if (ready == bones.end()) {
            fail(where, "bone \"" + bones.front()->name + "\" is its own ancestor");
        }
        // `ready` points into `bones`, so the name and the reference must be copied out before the
        // erase invalidates it.
        placed.insert((*ready)->name);
        ordered.push_back(*ready);
        bones.erase(ready);
    }
    return ordered;
}

FrameData readFrame(const Json& json, const BoneData& rest, TweenEasing defaultEasing,
                    const std::string& where) {
    requireObject(json, where);
    // Tested separately because integer() below would quietly turn a missing frame into its
    // fallback of 0.
    if (member(json, "frame") == nullptr) {
        fail(where, "\"frame\" is missing");
    }
    FrameData frame;
    frame.frame = integer(json, "frame", 0, where);
    // Anything a key frame leaves out keeps the rest pose.
    frame.x = number(json, "x", rest.x, where);
    frame.y = number(json, "y", rest.y, where);
    frame.scaleX = number(json, "scaleX", rest.scaleX, where);
    frame.scaleY = number(json, "scaleY", rest.scaleY, where);
    // Seeds the defaults that skews() reads, so a key frame without any rotation keys keeps the
    // bone's rest skews.
    frame.skewX = rest.skewX;
    frame.skewY = rest.skewY;
    skews(json, frame.skewX, frame.skewY, where);
    frame.opacity = opacity(json, rest.opacity, where);
    frame.color = color(json, rest.color, where);
    // There is no fallback to the bone's rest index: without the key, the frame keeps the value
    // FrameData starts with.
    if (member(json, "displayIndex") != nullptr) {
        const int index = integer(json, "displayIndex", -1, where);
        if (index < -1 || index >= static_cast<int>(rest.displays.size())) {
            fail(where, "\"displayIndex\" " + std::to_string(index) + " is not -1 or a display");
        }
        frame.displayIndex = index;
    }
    frame.easing = easing(json, defaultEasing, where);
    return frame;
}

// The armature's bones must be filled in before this runs, since each track is matched to its bone
// by name.
RefPtr<MovementData> readMovement(const Json& json, const ArmatureData& armature, const std::string& where) {
    requireObject(json, where);
    RefPtr<MovementData> movement = makeData<MovementData>();
    movement->name = text(json, "name", where, true);
    const std::string here = where + " \"" + movement->name + "\"";
    // A duration of 0 is accepted; key frames and events can then sit on frame 0 only.
    movement->duration = integer(json, "duration", 0, here);
    if (movement->duration < 0) {
        fail(here, "\"duration\" must not be negative");
    }
    movement->scale = number(json, "scale", 1.0f, here);
    if (movement->scale <= 0.0f) {
        fail(here, "\"scale\" must be positive");
    }
    movement->loop = boolean(json, "loop", false, here);
    // Easing is settled in three steps: the key frame's own, else this movement default, else
    // linear.
    const TweenEasing defaultEasing = easing(json, TweenEasing::Linear, here);

    if (const Json* bones = member(json, "bones"); bones != nullptr) {
        requireObject(*bones, here + " bones");
        for (const auto& [boneName, frames] : bones->items()) {
            const std::string boneWhere = here + " bone \"" + boneName + "\"";
            // The bone supplies the rest pose and the display count that readFrame needs, so a
            // track for an unknown bone can't be read at all.
            const BoneData* rest = armature.getBoneData(boneName);
            if (rest == nullptr) {
                fail(boneWhere, "no such bone");
            }
            if (!frames.is_array()) {
                fail(boneWhere, "must be an array of key frames");
            }
            RefPtr<MovementBoneData> track = makeData<MovementBoneData>();
            track->boneName = boneName;
            for (std::size_t i = 0; i < frames.size(); ++i) {
                const std::string frameWhere = boneWhere + " key frame " + std::to_string(i);
                FrameData frame = readFrame(frames[i], *rest, defaultEasing, frameWhere);
                // Both ends count: a duration of 10 admits frames 0 to 10, which is 11 positions.
                if (frame.frame < 0 || frame.frame > movement->duration) {
                    fail(frameWhere, "frame " + std::to_string(frame.frame) + " is outside 0.." +
                                         std::to_string(movement->duration));
                }
                // Equal frames are refused too, so 0, 5, 5 fails at the third entry. Each stored
                // track is therefore strictly ascending and holds one pose per frame number.
                if (!track->frames.empty() && frame.frame <= track->frames.back().frame) {
                    fail(frameWhere, "frames must ascend");
                }
                track->frames.push_back(frame);
            }
            // A bone with an empty list gets no entry, so each track found in `bones` has at least
            // one key frame and its first and last can be read without a check.
            if (!track->frames.empty()) {
                movement->bones[boneName] = track;
            }
        }
    }

    const Json& events = array(json, "events", here);
    for (std::size_t i = 0; i < events.size(); ++i) {
        const std::string eventWhere = here + " event " + std::to_string(i);
        requireObject(events[i], eventWhere);
        if (member(events[i], "frame") == nullptr) {
            fail(eventWhere, "\"frame\" is missing");
        }
        FrameEventData event;
        event.frame = integer(events[i], "frame", 0, eventWhere);
        event.name = text(events[i], "name", eventWhere, true);
        if (event.frame < 0 || event.frame > movement->duration) {
            fail(eventWhere, "frame " + std::to_string(event.frame) + " is outside the movement");
        }
        movement->events.push_back(event);
    }
    // Unlike key frames, events may come in any order and may share a frame. The stable sort keeps
    // file order within a frame: a at 5, b at 2, c at 5 becomes b, a, c.
    std::stable_sort(movement->events.begin(), movement->events.end(),
                     [](const FrameEventData& a, const FrameEventData& b) { return a.frame < b.frame; });
    return movement;
}

RefPtr<ArmatureData> readArmature(const Json& json, float frameRate, const std::string& where) {
    requireObject(json, where);
    RefPtr<ArmatureData> armature = makeData<ArmatureData>();
    armature->name = text(json, "name", where, true);
    if (armature->name.empty()) {
        fail(where, "\"name\" is empty");
    }
    // The rate is given once per file and copied into each armature, so playback needs no link
    // back to the file.
    armature->frameRate = frameRate;
    const std::string here = "armature \"" + armature->name + "\"";

    std::vector<RefPtr<BoneData>> bones;
    const Json& boneList = array(json, "bones", here);
    for (std::size_t i = 0; i < boneList.size(); ++i) {
        bones.push_back(readBone(boneList[i], here + " bone " + std::to_string(i)));
    }
    // Ordering happens before the movements are read, and faults in the hierarchy are reported
    // ahead of faults in any movement.
    armature->bones = orderBones(std::move(bones), here);

    const Json& movements = array(json, "movements", here);
    for (std::size_t i = 0; i < movements.size(); ++i) {
        RefPtr<MovementData> movement = readMovement(movements[i], *armature, here + " movement");
        // Must come before the two insertions: the map assignment would replace the earlier
        // movement while movementNames kept both entries, and the two would no longer match.
        if (armature->movements.contains(movement->name)) {
            fail(here, "movement \"" + movement->name + "\" is defined twice");
        }
        armature->movementNames.push_back(movement->name);
        armature->movements[movement->name] = movement;
    }
    return armature;
}

} // namespace

ArmatureFileReader::Result ArmatureFileReader::read(const std::string& fileText) {
    Result result;
    const std::optional<Json> parsed = JsonFields::parse(fileText, result.error);
    // On a parse failure the message is expected in result.error, which was handed to the parser,
    // and the armature list is still empty.
    if (!parsed) {
        return result;
    }
    const Json& root = *parsed;
    try {
        requireObject(root, "file");
        const float frameRate = number(root, "frameRate", 60.0f, "file");
        if (frameRate <= 0.0f) {
            fail("file", "\"frameRate\" must be positive");
        }
        const Json& armatures = JsonFields::array(root, "armatures", "file", true);
        // Checked before any entry is read, so an oversized file costs no further work.
        if (armatures.size() > MAX_ARMATURES_PER_FILE) {
            fail("file.armatures", "holds " + std::to_string(armatures.size()) +
                                       " armatures, more than the limit of " +
                                       std::to_string(MAX_ARMATURES_PER_FILE));
        }
        // Names must be unique within a file because ArmatureDataManager returns the first match
        // inside it, which would leave a second one unreachable.
        std::set<std::string> names;
        for (std::size_t i = 0; i < armatures.size(); ++i) {
            RefPtr<ArmatureData> armature =
                readArmature(armatures[i], frameRate, "armature " + std::to_string(i));
            if (!names.insert(armature->name).second) {
                fail("file", "armature \"" + armature->name + "\" is defined twice");
            }
            result.armatures.push_back(armature);
        }
    } catch (const ContentError& error) {
        // Armatures read before the fault are already in the list, so it has to be emptied to keep
        // the all-or-nothing promise.
        result.armatures.clear();
        result.error = error.what();
    } catch (const Json::exception& error) {
        // Covers errors thrown by the JSON library itself, which are not ContentErrors, so they
        // too end up as a result and don't escape to the caller.
        result.armatures.clear();
        result.error = error.what();
    }
    return result;
}

} // namespace engine
