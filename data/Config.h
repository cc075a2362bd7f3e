/*
 * Gives the rest of the client typed access to the settings and keeps the parsing details private.
 * Construction sets defaults, reads the file over them and works out the program's folder, so a
 * finished object is ready for its getters. On and off settings are stored as bytes and leave as
 * bool, and a few getters return a constant whatever the file says. To change a setting for good,
 * a caller uses both a setter and a saver, except for the account name and its remember flag,
 * whose savers update memory themselves.
 */
#pragma once
// Every user setting of the client: read once from config/setup.ini, held as
// plain fields with built-in defaults, changed in memory by the setters and
// written key by key by the savers. A setter never writes the file.

#include <utility>
#include <vector>

#include "data/SetupLine.h"
#include "data/SetupValue.h"
#include "runtime/system/AnsiString.h"

// The upper-case fields carry the names of the file keys that fill them, apart from POSITIONX and
// POSITIONY, which no key fills. Setters store what they are given: the range checks run only
// while loading, so callers must pass values in range.
class Config {
public:
    // A relative path, so it is looked up from the current directory of the process and not from
    // programFolder.
    static constexpr const char* SetupPath = "config/setup.ini";

    Config();
    // The same with the program's own path given; Config() passes the path
    // that the application reports.
    explicit Config(const System::AnsiString& programPath);

    // False when the file is missing or cannot be read. It does not restore the defaults first, so
    // on a repeated call a key that is absent from the file keeps its present value.
    bool LoadSettings();

    // The one writer behind every saver. True when the file was rewritten.
    static bool WriteSetup(std::vector<SetupValue>& values);
    // Static, so it cannot update a field of any Config; it returns the result of WriteSetup.
    static bool SaveSetting(const System::AnsiString& key, int value);
    // Writes both filter switches together, from their values in memory.
    bool SaveWordFilter();
    // False when the name holds a line break or an equals sign, or when the write fails; the name
    // in memory is then unchanged.
    bool SaveAutoAccountName(const System::AnsiString& name);
    bool SaveRememberAccountName(bool on);

    int GetBuildVersion() const { return BUILDVERSION; }
    System::AnsiString GetHost() const;
    // Together with GetHost: 0 is the main host on 8078, 1 the main host on 8079 and 2 the test
    // host on 8078.
    int GetPort() const { return SERVER == 1 ? 8079 : 8078; }
    System::AnsiString GetAutoAccountName() const { return AUTOACCOUNTNAME; }
    bool GetRememberAccountName() const { return rememberAccountName != 0; }
    bool GetDDrawHardware() const { return DDRAWHARDWARE != 0; }
    bool GetFullscreen() const { return FULLSCREEN != 0; }
    void SetFullscreen(bool on) { FULLSCREEN = on; }
    unsigned char GetLighting() const { return LIGHTING; }
    bool GetSkipIntro() const { return SKIPINTRO != 0; }
    bool GetSkipSoftpad() const { return SKIPSOFTPAD != 0; }
    bool GetUsePageFlip() const { return PAGEFLIPPING != 0; }
    bool GetUseBitBltDraw() const { return BLOCKTRANSFER != 0; }
    void SetUseBitBltDraw(bool on) { BLOCKTRANSFER = on; }
    bool GetForceBuffer() const { return FORCEBUFFER != 0; }
    bool GetStayOnTop() const { return STAYONTOP != 0; }
    // The client always keeps its own client size, scale and placement; the
    // keys are still read so that old files parse the same.
    bool GetForceClientSize() const { return true; }
    bool GetSizeable() const { return SIZEABLE != 0; }
    int GetScale() const { return 1; }
    // Changes the field only; GetScale goes on returning 1.
    void SetScale(int scale) { SCALE = scale; }
    std::pair<int, int> GetWindowPosition() const { return {-1, -1}; }
    bool GetPreloadCharacterGfx() const { return STATICSPRITES != 0; }
    bool GetPreloadMapGfx() const { return STATICOBJECTS != 0; }
    bool GetPreloadTileGfx() const { return STATICTILES != 0; }
    int GetLanguage() const { return LANGUAGE; }
    void SetLanguage(int language) { LANGUAGE = language; }
    int GetKeyboardLayout() const { return KEYBOARD; }
    // Loading allows 0 to 4.
    void SetKeyboardLayout(int layout) { KEYBOARD = layout; }
    bool GetWasdKeys() const { return WASDKEYS != 0; }
    void SetWasdKeys(bool on) { WASDKEYS = on; }
    bool GetAlwaysGhost() const { return ALWAYSGHOST != 0; }
    void SetAlwaysGhost(bool on) { ALWAYSGHOST = on; }
    bool GetFilterEnabled() const { return FILTER != 0; }
    void SetFilterEnabled(bool on) { FILTER = on; }
    bool GetStrictFilter() const { return FILTERALL != 0; }
    void SetStrictFilter(bool on) { FILTERALL = on; }
    System::AnsiString GetThemeFile() const { return THEMEFILE; }
    int GetSoundVolume() const { return SOUND; }
    // A volume from 0 to 100, where 0 corresponds to OFF in the file.
    void SetSoundVolume(int volume) { SOUND = volume; }
    int GetMusicVolume() const { return MUSIC; }
    // Takes a volume like SetSoundVolume, not a flag: passing true would store a volume of 1.
    void SetMusicEnabled(int volume) { MUSIC = volume; }
    int GetSoundBuffers() const { return SOUNDBUFFERS; }
    // Loading keeps this between 2 and 6.
    void SetSoundBuffers(int count) { SOUNDBUFFERS = count; }
    bool GetShowBalloons() const { return SHOWBALOONS != 0; }
    void SetShowBalloons(bool on) { SHOWBALOONS = on; }
    bool GetSmoothWalking() const { return SMOOTHWALKING != 0; }
    void SetSmoothWalking(bool on) { SMOOTHWALKING = on; }
    bool GetShowBalloonName() const { return SHOWBALOONNAME != 0; }
    void SetShowBalloonName(bool on) { SHOWBALOONNAME = on; }
    bool GetAutoOpenInventory() const { return AUTOOPENINVENTORY != 0; }
    bool GetExtendedTooltip() const { return EXTENDEDTOOLTIP != 0; }
    void SetExtendedTooltip(bool on) { EXTENDEDTOOLTIP = on; }
    bool GetElementalIcons() const { return ELEMENTALICONS != 0; }
    void SetElementalIcons(bool on) { ELEMENTALICONS = on; }
    bool GetHotkeyNotifications() const { return HOTKEYNOTIFICATIONS != 0; }
    int GetStatusWidget() const { return STATUSWIDGET; }
    // Loading keeps this between 0 and 3, although the key is read like a colour, so DEFAULT gives
    // 0.
    void SetStatusWidget(int widget) { STATUSWIDGET = widget; }
    bool GetAutoDropDamageBar() const { return AUTODROPGAMEBARSDAMAGE != 0; }
    void SetAutoDropDamageBar(bool on) { AUTODROPGAMEBARSDAMAGE = on; }
    bool GetAutoDropRecoverBar() const { return AUTODROPGAMEBARSRECOVER != 0; }
    void SetAutoDropRecoverBar(bool on) { AUTODROPGAMEBARSRECOVER = on; }
    bool GetAutoDropExpBar() const { return AUTODROPGAMEBARSEXP != 0; }
    void SetAutoDropExpBar(bool on) { AUTODROPGAMEBARSEXP = on; }
    int GetMinimapMode() const { return MINIMAPMODE; }
    // Loading keeps this between 0 and 2.
    void SetMinimapMode(int mode) { MINIMAPMODE = mode; }
    int GetRadarPosition() const { return RADARPOSITION; }
    bool GetRadarCoords() const { return RADARCOORDS != 0; }
    bool GetMinimapIcons() const { return MINIMAPICONS != 0; }
    void SetMinimapIcons(bool on) { MINIMAPICONS = on; }
    bool GetMinimapGrid() const { return MINIMAPGRID != 0; }
    void SetMinimapGrid(bool on) { MINIMAPGRID = on; }
    bool GetShowShadows() const { return SHOWSHADOWS != 0; }
    void SetShowShadows(bool on) { SHOWSHADOWS = on; }
    bool GetAcceptPrivateMessages() const { return HEARWHISPER != 0; }
    void SetAcceptPrivateMessages(bool on) { HEARWHISPER = on; }
    bool GetAcceptRequests() const { return INTERACTION != 0; }
    void SetAcceptRequests(bool on) { INTERACTION = on; }
    bool GetIdleDisconnect() const { return IDLEDISCONNECT != 0; }
    bool GetLogChat() const { return LOGCHAT != 0; }
    void SetLogChat(bool on) { LOGCHAT = on; }
    System::AnsiString GetChatLogPath() const { return LOGFILE; }
    int GetDefaultColor() const { return DEFAULTCOLOR; }
    int GetNpcColor() const { return NPCCOLOR; }
    int GetGroupColor() const { return GROUPCOLOR; }
    bool GetDebug() const { return DEBUG != 0; }
    bool GetShowGridCursor() const { return SHOWGRIDCURSOR != 0; }
    void SetShowGridCursor(bool on) { SHOWGRIDCURSOR = on; }

    // Starts as a copy of the loaded volume, so it may be 50 and should be tested against 0, not
    // 1. Later volume changes do not touch it, and the same holds for the sound value below.
    int GetMusicAvailable() const { return musicAvailable; }
    void SetMusicAvailable(int value) { musicAvailable = value; }
    int GetSoundAvailable() const { return soundAvailable; }
    void SetSoundAvailable(int value) { soundAvailable = value; }

    // Ends with its slash when the program path contained one, so a file name can be appended
    // directly.
    System::AnsiString GetAppPath() const { return programFolder; }
    System::AnsiString GetAppFileName() const { return programFile; }
    // Found out once during construction; a folder made later is not noticed.
    bool GetScreenFolderExists() const { return screenFolderExists != 0; }

private:
    // Selects how AcceptLine checks a value and where it stores it. A new kind needs a case there,
    // or its lines are refused.
    enum class Kind : unsigned char { Switch, Digits, Lighting, Volume, Colour, Text, Server, Ignored, Remember };
    struct KeyRow;
    static const KeyRow keyTable[];

    void SetDefaults();
    void ReadLines(const std::string& bytes);
    void ReadLine(const SetupLine& line);
    // True means that the line is used up and ReadLine stops searching the table.
    bool AcceptLine(const KeyRow& row, int equalsSigns);
    // The three value readers work on the current line's text and return false if it does not fit.
    // Their result is valid only after true, and the next reader may overwrite it.
    bool ReadSwitch();
    bool ReadDigits();
    bool ReadVolume();
    // Runs once after the lines, because the remember flag depends on two keys that may come in
    // either order.
    void FinishSettings();
    void SplitProgramPath(const System::AnsiString& programPath);

    // Flags are unsigned char and not bool so that one member pointer type in KeyRow serves them
    // and LIGHTING alike.
    unsigned char DDRAWHARDWARE, FULLSCREEN;
    unsigned char LIGHTING;
    unsigned char SKIPINTRO, SKIPSOFTPAD, PAGEFLIPPING, BLOCKTRANSFER;
    int MUSIC, SOUND, SOUNDBUFFERS;
    unsigned char screenFolderExists;
    unsigned char STAYONTOP, FORCECLIENTSIZE, SIZEABLE;
    int SCALE, POSITIONX, POSITIONY;
    unsigned char AUTOOPENINVENTORY, EXTENDEDTOOLTIP, ELEMENTALICONS, HOTKEYNOTIFICATIONS;
    int STATUSWIDGET;
    unsigned char AUTODROPGAMEBARSDAMAGE, AUTODROPGAMEBARSRECOVER, AUTODROPGAMEBARSEXP;
    int MINIMAPMODE, RADARPOSITION;
    unsigned char MINIMAPICONS, MINIMAPGRID, RADARCOORDS, STATICSPRITES, STATICOBJECTS, STATICTILES;
    int LANGUAGE, KEYBOARD;
    unsigned char WASDKEYS, ALWAYSGHOST, FILTER, FILTERALL;
    System::AnsiString THEMEFILE;
    int DEFAULTCOLOR, NPCCOLOR, GROUPCOLOR;
    unsigned char LOGCHAT;
    System::AnsiString LOGFILE;
    unsigned char HEARWHISPER, INTERACTION, SHOWBALOONS, SMOOTHWALKING, SHOWBALOONNAME, SHOWSHADOWS, IDLEDISCONNECT;
    // Not settings of their own: no file key fills them and no saver writes them.
    int musicAvailable, soundAvailable;
    int BUILDVERSION, SERVER;
    System::AnsiString AUTOACCOUNTNAME;
    // Settled in FinishSettings, not by the table; while it is off after loading, AUTOACCOUNTNAME
    // is empty.
    unsigned char rememberAccountName;
    unsigned char FORCEBUFFER, DEBUG, SHOWGRIDCURSOR;
    System::AnsiString programFolder, programFile;

    // The line reader's working fields: the value readers hand back here.
    System::AnsiString lineKey, lineValue, lineValueUpper;
    // Also carries volumes, after a switch word has been turned into 0 or 100.
    int lastInteger;
    unsigned char lastSwitch;
    // REMEMBERACCOUNTNAME is held back until every line is read.
    bool rememberSeen;
    // Has a meaning only while rememberSeen is true.
    unsigned char rememberValue;
};
