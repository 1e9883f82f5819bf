#pragma once

// Sound paths played by several scenes and components.
namespace sounds {
constexpr const char* kButtonCommon = "sound/ui/public/button_common.mp3";
constexpr const char* kButtonPrevious = "sound/ui/public/button_previous.mp3";
constexpr const char* kButtonPlay = "sound/ui/public/button_play.mp3";
constexpr const char* kDown = "sound/ui/public/down.mp3";
constexpr const char* kNotificationBlip = "sound/ui/Notification_blip.mp3";
} // namespace sounds
