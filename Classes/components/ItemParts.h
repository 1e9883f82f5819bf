#pragma once

#include <string>

namespace engine {
class Armature;
}

// Puts an item on the bones of its category by name: part k of item i of category c is the
// picture "<root>/c/i_k.png" (part 1 also "<root>/c/i.png") shown on the bone "c_k", for
// k = 1, 2, ... while the bone exists.
class ItemParts {
public:
    // What a part without a picture does.
    enum class Missing { Keep, HideAll, HideFirst };

    // True when the category's first bone exists. Showing a part brings the display's opacity back
    // (a hidden bone may have been hidden with opacity 0). Textures no longer used are dropped.
    static bool dress(engine::Armature* armature, const std::string& root, const std::string& category,
                      long item, Missing missing);
};
