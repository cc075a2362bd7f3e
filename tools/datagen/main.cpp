// Writes the synthetic data folder: datagen FOLDER
#include <cstdio>

#include "DataFolderWriter.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: datagen FOLDER\n");
        return 2;
    }
    return DataFolderWriter(argv[1]).Write() ? 0 : 1;
}
