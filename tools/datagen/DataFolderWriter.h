#pragma once
// Writes a complete synthetic data folder: every file the catalogue checks
// at start, the settings, the text data, a theme, the graphics files (ArtTable.h),
// music and sounds, the maps and the game data sets (SyntheticWorld.h). Each
// kind of content is one section; a new kind of file gets a section of its
// own and a line in Write().

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class DataFolderWriter {
public:
    // bank: a SoundFont file copied among the runtime assets; empty for none.
    DataFolderWriter(std::string root, std::string bank);

    // False when any file could not be written (each failure is said on
    // standard error).
    bool Write();

private:
    void WriteProgramFile();
    void WriteSettings();
    void WriteTextData();
    void WriteLocalization();
    void WriteTheme();
    void WriteGraphics();
    void WriteMusic();
    void WriteSounds();
    void WriteRuntimeAssets();
    void WriteMaps();
    void WriteDataSets();
    void WriteHelpPages();
    void WriteScreenFolder();

    // A game path ("gfx\gfx001.mgf") below the root.
    void Put(std::string_view gamePath, std::string_view bytes);
    void Put(std::string_view gamePath, const std::vector<std::uint8_t>& bytes);
    void Check(bool written, std::string_view what);

    std::string root_;
    std::string bank_;
    bool ok_ = true;
};
