#include "web/kept_keys.hpp"

#include "web/browser_key.hpp"

namespace quellix {

const std::vector<std::string_view>& browserKeyValues() {
    // clang-format off
    static const std::vector<std::string_view> values{
        // Special, modifiers, white space, navigation, editing.
        "Unidentified", "Alt", "AltGraph", "CapsLock", "Control", "Fn", "FnLock", "Meta", "NumLock",
        "ScrollLock", "Shift", "Symbol", "SymbolLock", "Hyper", "Super", "Enter", "Tab", "ArrowDown",
        "ArrowLeft", "ArrowRight", "ArrowUp", "End", "Home", "PageDown", "PageUp", "Backspace", "Clear",
        "Copy", "CrSel", "Cut", "Delete", "EraseEof", "ExSel", "Insert", "Paste", "Redo", "Undo",
        // User interface, device.
        "Accept", "Again", "Attn", "Cancel", "ContextMenu", "Escape", "Execute", "Find", "Help", "Pause",
        "Play", "Props", "Select", "ZoomIn", "ZoomOut", "BrightnessDown", "BrightnessUp", "Eject",
        "LogOff", "Power", "PowerOff", "PrintScreen", "Hibernate", "Standby", "WakeUp",
        // Input methods and composition.
        "AllCandidates", "Alphanumeric", "CodeInput", "Compose", "Convert", "Dead", "FinalMode",
        "GroupFirst", "GroupLast", "GroupNext", "GroupPrevious", "ModeChange", "NextCandidate",
        "NonConvert", "PreviousCandidate", "Process", "SingleCandidate", "HangulMode", "HanjaMode",
        "JunjaMode", "Eisu", "Hankaku", "Hiragana", "HiraganaKatakana", "KanaMode", "KanjiMode",
        "Katakana", "Romaji", "Zenkaku", "ZenkakuHankaku",
        // Soft keys, multimedia, audio, speech.
        "Soft1", "Soft2", "Soft3", "Soft4", "ChannelDown", "ChannelUp", "Close", "MailForward",
        "MailReply", "MailSend", "MediaClose", "MediaFastForward", "MediaPause", "MediaPlay",
        "MediaPlayPause", "MediaRecord", "MediaRewind", "MediaStop", "MediaTrackNext",
        "MediaTrackPrevious", "New", "Open", "Print", "Save", "SpellCheck", "Key11", "Key12",
        "AudioBalanceLeft", "AudioBalanceRight", "AudioBassBoostDown", "AudioBassBoostToggle",
        "AudioBassBoostUp", "AudioFaderFront", "AudioFaderRear", "AudioSurroundModeNext",
        "AudioTrebleDown", "AudioTrebleUp", "AudioVolumeDown", "AudioVolumeUp", "AudioVolumeMute",
        "MicrophoneToggle", "MicrophoneVolumeDown", "MicrophoneVolumeUp", "MicrophoneVolumeMute",
        "SpeechCorrectionList", "SpeechInputToggle",
        // Applications, the browser, phones.
        "LaunchApplication1", "LaunchApplication2", "LaunchCalendar", "LaunchContacts", "LaunchMail",
        "LaunchMediaPlayer", "LaunchMusicPlayer", "LaunchPhone", "LaunchScreenSaver",
        "LaunchSpreadsheet", "LaunchWebBrowser", "LaunchWebCam", "LaunchWordProcessor", "BrowserBack",
        "BrowserFavorites", "BrowserForward", "BrowserHome", "BrowserRefresh", "BrowserSearch",
        "BrowserStop", "AppSwitch", "Call", "Camera", "CameraFocus", "EndCall", "GoBack", "GoHome",
        "HeadsetHook", "LastNumberRedial", "Notification", "MannerMode", "VoiceDial",
        // Television and media controllers.
        "TV", "TV3DMode", "TVAntennaCable", "TVAudioDescription", "TVAudioDescriptionMixDown",
        "TVAudioDescriptionMixUp", "TVContentsMenu", "TVDataService", "TVInput", "TVInputComponent1",
        "TVInputComponent2", "TVInputComposite1", "TVInputComposite2", "TVInputHDMI1", "TVInputHDMI2",
        "TVInputHDMI3", "TVInputHDMI4", "TVInputVGA1", "TVMediaContext", "TVNetwork", "TVNumberEntry",
        "TVPower", "TVRadioService", "TVSatellite", "TVSatelliteBS", "TVSatelliteCS",
        "TVSatelliteToggle", "TVTerrestrialAnalog", "TVTerrestrialDigital", "TVTimer", "AVRInput",
        "AVRPower", "ColorF0Red", "ColorF1Green", "ColorF2Yellow", "ColorF3Blue", "ColorF4Grey",
        "ColorF5Brown", "ClosedCaptionToggle", "Dimmer", "DisplaySwap", "DVR", "Exit",
        "FavoriteClear0", "FavoriteClear1", "FavoriteClear2", "FavoriteClear3", "FavoriteRecall0",
        "FavoriteRecall1", "FavoriteRecall2", "FavoriteRecall3", "FavoriteStore0", "FavoriteStore1",
        "FavoriteStore2", "FavoriteStore3", "Guide", "GuideNextDay", "GuidePreviousDay", "Info",
        "InstantReplay", "Link", "ListProgram", "LiveContent", "Lock", "MediaApps", "MediaAudioTrack",
        "MediaLast", "MediaSkipBackward", "MediaSkipForward", "MediaStepBackward", "MediaStepForward",
        "MediaTopMenu", "NavigateIn", "NavigateNext", "NavigateOut", "NavigatePrevious",
        "NextFavoriteChannel", "NextUserProfile", "OnDemand", "Pairing", "PinPDown", "PinPMove",
        "PinPToggle", "PinPUp", "PlaySpeedDown", "PlaySpeedReset", "PlaySpeedUp", "RandomToggle",
        "RcLowBattery", "RecordSpeedNext", "RfBypass", "ScanChannelsToggle", "ScreenModeNext",
        "Settings", "SplitScreenToggle", "STBInput", "STBPower", "Subtitle", "Teletext",
        "VideoModeNext", "Wink", "ZoomToggle",
        // Older names: Edge's and Internet Explorer's, Firefox's before it followed the standard.
        "OS", "Win", "Apps", "Scroll", "Esc", "Del", "Left", "Right", "Up", "Down", "Spacebar",
        "Crsel", "Exsel", "Sleep", "VolumeUp", "VolumeDown", "VolumeMute", "MediaNextTrack",
        "MediaPreviousTrack", "SelectMedia", "LaunchCalculator", "LaunchMyComputer", "Decimal",
        "Multiply", "Add", "Subtract", "Divide", "Separator", "MozHomeScreen",
        // The function keys.
        "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "F13", "F14", "F15",
        "F16", "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24",
    };
    // clang-format on
    return values;
}

std::vector<std::string_view> keysKeptBeforeLoad() {
    std::vector<std::string_view> kept;
    for (const std::string_view key : browserKeyValues()) {
        BrowserKeyEvent alone; // no modifier held
        alone.key = key;
        if (decodeKeyEvent(alone).use != EventUse::Game) kept.push_back(key);
    }
    return kept;
}

} // namespace quellix
