#pragma once

// Z orders shared by several scenes and components.
namespace zorder {
// The common button bar.
constexpr int kButtonBar = 65533;
// Guides, dialogs, framed pictures, the screen lock and the curtain.
constexpr int kTop = 65534;
} // namespace zorder
