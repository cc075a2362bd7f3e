// Writes the synthetic data folder: datagen FOLDER [SOUNDFONT]
#include <cstdio>

#include "DataFolderWriter.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: datagen FOLDER [SOUNDFONT]\n");
        return 2;
    }
    return DataFolderWriter(argv[1], argc == 3 ? argv[2] : "").Write() ? 0 : 1;
}
