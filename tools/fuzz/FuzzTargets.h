#pragma once
// The bodies of the fuzz targets: each reads one input the way the game reads that file and
// checks what must hold for any input, however broken.
//
// A target returns an empty string when everything held, or a sentence saying what did not.
// Crashes, leaks and undefined behaviour are the sanitizers' to find; the sentences catch the
// quieter faults (a file the game writes that it cannot read back, a favorite whose name could
// leave its folder). The libFuzzer entry (FuzzEntry.cpp) aborts on a sentence; the regression
// test replays every committed seed and crash input through the same functions.
//
// Files go to a private temporary folder made on first use; the engine's resource root and
// writable directory point into it while a target runs.
//
//     std::string why = picnic::fuzz::findTarget("plist")->run(bytes, size);
//     if (!why.empty()) ...
#include <cstddef>
#include <cstdint>
#include <string>

namespace picnic::fuzz {

using TargetFunction = std::string (*)(const uint8_t* data, size_t size);

struct Target {
    const char* name;          // also the corpus folder: tools/fuzz/corpus/<name>/
    TargetFunction run;
    const char* what;
};

/// Any property list: read, written, read again; what we write must read back the same.
std::string fuzzPlist(const uint8_t* data, size_t size);
/// A particle file: read into a particle system (embedded picture included) that then runs.
std::string fuzzParticles(const uint8_t* data, size_t size);
/// The settings file: loaded (or set aside), saved, loaded again with the same values.
std::string fuzzSettings(const uint8_t* data, size_t size);
/// The favorites index, next to photos already in the folder: loaded, checked for safe unique
/// names, saved, two favorites added, loaded again; no photo that was there is touched, and an
/// index that was not read whole is copied aside before it is replaced.
std::string fuzzFavorites(const uint8_t* data, size_t size);
/// A JSON data file: walked entry by entry, and read by the data store as both its files.
std::string fuzzDataFiles(const uint8_t* data, size_t size);
/// A picture (PNG or JPEG), as a favorite's photo or a particle texture is decoded.
std::string fuzzImage(const uint8_t* data, size_t size);

/// A favorite's photo as the gallery reads it, reduced to a box while it is decoded: the first
/// two bytes choose a small box (so that small pictures are reduced too), the rest is the
/// picture, read for that box and for the gallery's page. A reduced picture is the full one
/// averaged in whole blocks, within its box, or the full one when that is already small.
std::string fuzzGalleryPhoto(const uint8_t* data, size_t size);
/// The favorites folder as a whole: the input lays out an index and files of any kind under
/// photo-like and index-like names (pictures, garbage, FIFOs, folders, links into the folder,
/// out of it and to nowhere), then the store loads, shows every photo as the gallery does, adds,
/// removes and adds again, and a second store loads. The store must never lose a photo file
/// (beyond the one it was asked to remove), never read a FIFO, and never change anything
/// outside its folder and the index's.
std::string fuzzFavoritesFolder(const uint8_t* data, size_t size);

/// Every target, ending with a null name.
const Target* targets();
/// The target called `name`, or null.
const Target* findTarget(const std::string& name);

}  // namespace picnic::fuzz
