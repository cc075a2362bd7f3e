/*
 * Sets out the contract between the MIDI player and the objects that stand behind these
 * interfaces. The player fills in an object description, the loader turns it into a segment, and
 * the performance plays, stops and queries that segment. Objects are reference counted, and calls
 * report through HRESULT values.
 */
#pragma once
// The DirectMusic interfaces the MIDI player uses, their identifiers and the
// object description the loader reads.

#include <cstdint>

#include "audio/Guid.h"
#include "audio/music/ComTypes.h"

using REFERENCE_TIME = std::int64_t;
using MUSIC_TIME = std::int32_t;

// Identifiers are compared by value, and a class is created only together with its matching
// interface identifier, so the two must be kept in step with CoCreateInstance.
inline constexpr GUID CLSID_DirectMusicPerformance{
    0xD2AC2881, 0xB39B, 0x11D1, {0x87, 0x04, 0x00, 0x60, 0x08, 0x93, 0xB1, 0xBD}};
inline constexpr GUID CLSID_DirectMusicLoader{
    0xD2AC2892, 0xB39B, 0x11D1, {0x87, 0x04, 0x00, 0x60, 0x08, 0x93, 0xB1, 0xBD}};
inline constexpr GUID CLSID_DirectMusicSegment{
    0xD2AC2882, 0xB39B, 0x11D1, {0x87, 0x04, 0x00, 0x60, 0x08, 0x93, 0xB1, 0xBD}};
inline constexpr GUID IID_IDirectMusicPerformance{
    0x07D43D03, 0x6523, 0x11D2, {0x87, 0x1D, 0x00, 0x60, 0x08, 0x93, 0xB1, 0xBD}};
inline constexpr GUID IID_IDirectMusicLoader{
    0x2FFAACA2, 0x5DCA, 0x11D2, {0xAF, 0xA6, 0x00, 0xAA, 0x00, 0x24, 0xD8, 0xB6}};
inline constexpr GUID IID_IDirectMusicSegment{
    0xF96029A2, 0x4282, 0x11D2, {0x87, 0x17, 0x00, 0x60, 0x08, 0x93, 0xB1, 0xBD}};
inline constexpr GUID GUID_DirectMusicAllTypes{
    0xD2AC2893, 0xB39B, 0x11D1, {0x87, 0x04, 0x00, 0x60, 0x08, 0x93, 0xB1, 0xBD}};
inline constexpr GUID GUID_StandardMIDIFile{
    0x06621075, 0xE92E, 0x11D1, {0xA8, 0xC5, 0x00, 0xC0, 0x4F, 0xA3, 0x72, 0x6E}};
inline constexpr GUID GUID_Download{0xD2AC28A7, 0xB39B, 0x11D1, {0x87, 0x04, 0x00, 0x60, 0x08, 0x93, 0xB1, 0xBD}};
inline constexpr GUID GUID_Unload{0xD2AC28A8, 0xB39B, 0x11D1, {0x87, 0x04, 0x00, 0x60, 0x08, 0x93, 0xB1, 0xBD}};
// The one global parameter the performance accepts; its data is a signed 32-bit volume, which goes
// on to the mixer.
inline constexpr GUID GUID_PerfMasterVolume{
    0xD2AC28B1, 0xB39B, 0x11D1, {0x87, 0x04, 0x00, 0x60, 0x08, 0x93, 0xB1, 0xBD}};

// Bits of dwValidData that tell which fields count. The loader insists on the file name bit; with
// 0x10 | 0x20 = 0x30 it takes the name as a full path and leaves its search directory out.
inline constexpr std::uint32_t DMUS_OBJ_CLASS = 0x02;
inline constexpr std::uint32_t DMUS_OBJ_FILENAME = 0x10;
inline constexpr std::uint32_t DMUS_OBJ_FULLPATH = 0x20;
inline constexpr int DMUS_MAX_NAME = 64;
inline constexpr int DMUS_MAX_CATEGORY = 64;
// Counted in 16-bit characters, not bytes. The loader also stops reading at this length, so a name
// that fills the array needs no terminator.
inline constexpr int DMUS_MAX_FILENAME = 260;
// The size the 32-bit layout has; the player fills it in, nothing checks it.
inline constexpr std::uint32_t kObjectDescSize = 848;

struct DMUS_VERSION {
    std::uint32_t dwVersionMS = 0;
    std::uint32_t dwVersionLS = 0;
};

// The loader reads only dwValidData and wszFileName from this; the other fields do not change what
// it loads. The pointer members make the real size depend on the platform.
struct DMUS_OBJECTDESC {
    std::uint32_t dwSize = 0;
    std::uint32_t dwValidData = 0;
    GUID guidObject;
    GUID guidClass;
    std::uint64_t ftDate = 0;
    DMUS_VERSION vVersion;
    char16_t wszName[DMUS_MAX_NAME] = {};
    char16_t wszCategory[DMUS_MAX_CATEGORY] = {};
    char16_t wszFileName[DMUS_MAX_FILENAME] = {};  // 16-bit characters, as the interface has them
    std::int64_t llMemLength = 0;
    const std::uint8_t* pbMemData = nullptr;
    void* pStream = nullptr;
};

// Declared ahead because the performance's methods take pointers to both; for the segment state a
// pointer is all that is needed here.
class IDirectMusicSegment;
class IDirectMusicSegmentState;

// Plays one segment at a time and answers for that one only.
class IDirectMusicPerformance : public IUnknown {
public:
    virtual HRESULT Init(void** directMusic, void* directSound, void* window) = 0;
    virtual HRESULT AddPort(void* port) = 0;
    virtual HRESULT PlaySegment(IDirectMusicSegment* segment, std::uint32_t flags, REFERENCE_TIME startTime,
                                IDirectMusicSegmentState** state) = 0;
    // A null segment stops whatever is current; any other segment stops the music only if it is
    // the current one.
    virtual HRESULT Stop(IDirectMusicSegment* segment, IDirectMusicSegmentState* state, MUSIC_TIME time,
                         std::uint32_t flags) = 0;
    // Answers S_OK or S_FALSE. Neither is negative, so a caller must compare with S_OK and not
    // merely test for failure.
    virtual HRESULT IsPlaying(IDirectMusicSegment* segment, IDirectMusicSegmentState* state) = 0;
    virtual HRESULT CloseDown() = 0;
    virtual HRESULT SetGlobalParam(const GUID& type, void* data, std::uint32_t size) = 0;

protected:
    // Protected, so that deleting through the interface does not compile, and virtual, so that
    // RefCounted can override it.
    virtual ~IDirectMusicPerformance() = default;
};

class IDirectMusicLoader : public IUnknown {
public:
    // On success the object pointer holds a new segment with one reference that belongs to the
    // caller.
    virtual HRESULT GetObject(DMUS_OBJECTDESC* description, const GUID& interfaceId, void** object) = 0;
    virtual HRESULT SetSearchDirectory(const GUID& objectClass, const char16_t* path, bool clear) = 0;

protected:
    virtual ~IDirectMusicLoader() = default;
};

class IDirectMusicSegment : public IUnknown {
public:
    virtual HRESULT SetParam(const GUID& type, std::uint32_t group, std::uint32_t index, MUSIC_TIME time,
                             void* data) = 0;

protected:
    virtual ~IDirectMusicSegment() = default;
};
