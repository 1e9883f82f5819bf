#pragma once

namespace engine {

// GL blend factor values as plain constants, so the base library needs no GL header. The values
// are GL's own, so they pass straight to glBlendFunc.
struct BlendFactor {
    static constexpr unsigned int ZERO = 0;
    static constexpr unsigned int ONE = 1;
    static constexpr unsigned int SRC_COLOR = 0x0300;
    static constexpr unsigned int ONE_MINUS_SRC_COLOR = 0x0301;
    static constexpr unsigned int SRC_ALPHA = 0x0302;
    static constexpr unsigned int ONE_MINUS_SRC_ALPHA = 0x0303;
    static constexpr unsigned int DST_ALPHA = 0x0304;
    static constexpr unsigned int ONE_MINUS_DST_ALPHA = 0x0305;
    static constexpr unsigned int DST_COLOR = 0x0306;
    static constexpr unsigned int ONE_MINUS_DST_COLOR = 0x0307;
    static constexpr unsigned int SRC_ALPHA_SATURATE = 0x0308;
};

// Source and destination factors of a blend (same type as GLenum).
struct BlendFunc {
    unsigned int src = BlendFactor::ONE;
    unsigned int dst = BlendFactor::ZERO;

    constexpr bool operator==(const BlendFunc& o) const = default;

    // ONE, ZERO: no blending.
    static const BlendFunc DISABLE;
    // ONE, ONE_MINUS_SRC_ALPHA: colours already multiplied by alpha.
    static const BlendFunc ALPHA_PREMULTIPLIED;
    // SRC_ALPHA, ONE_MINUS_SRC_ALPHA: straight alpha.
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    // SRC_ALPHA, ONE.
    static const BlendFunc ADDITIVE;
};

inline constexpr BlendFunc BlendFunc::DISABLE{BlendFactor::ONE, BlendFactor::ZERO};
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{BlendFactor::SRC_ALPHA,
                                                              BlendFactor::ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ADDITIVE{BlendFactor::SRC_ALPHA, BlendFactor::ONE};

} // namespace engine
