/*
 * Resets the game-data state when the component wakes and reads the shipped fallback documents
 * into memory as raw text. After that, update watches the listing flags and raises the shared
 * isDataSet once they are all true. Scanning is passed straight on to FlatPlistScanner and touches
 * none of this state.
 */
#include "game/remote/PlistDataBinary.h"

#include "engine/platform/Log.h"
#include "engine/res/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

PlistDataBinary* PlistDataBinary::instance = nullptr;
std::string PlistDataBinary::gameDataFileName = "GDF";
bool PlistDataBinary::isDataSet = false;
std::vector<PlistDataBinary::FlatDictionary> PlistDataBinary::dataDictionary;

std::optional<PlistDataBinary::FlatDictionary> PlistDataBinary::ManipulateXMLString(std::string_view text,
                                                                                    std::string* error) {
    return FlatPlistScanner::scan(text, error);
}

void PlistDataBinary::awake() {
    // The first component to wake keeps the pointer, but the resets below run for each one and
    // include the static members.
    if (!instance) instance = this;
    isDataSet = false;
    gameDataFileName = "GDF";
    pldvar = {};
    listingDataComplet = {};
    // Entries 0 and 7 start as done, which leaves seven flags for update to wait on.
    listingDataComplet[0] = true;
    listingDataComplet[7] = true;
    dataDictionary.clear();
    loadDefaultDataFiles();
}

void PlistDataBinary::update() {
    if (!isDataSet &&
        std::all_of(listingDataComplet.begin(), listingDataComplet.end(), [](bool b) { return b; }))
        isDataSet = true;
}

void PlistDataBinary::onDestroy() {
    // Destroying another copy must not clear the pointer to the live one.
    if (instance == this) instance = nullptr;
}

void PlistDataBinary::loadDefaultDataFiles() {
    defaultDataFiles.clear();
    if (!context().resources) return;
    namespace fs = std::filesystem;
    const fs::path folder = context().resources->root() / "PlistBackupFiles";
    std::error_code ec;
    // With the error code passed in, a missing folder simply reads as false instead of throwing,
    // and the list stays empty.
    if (!fs::is_directory(folder, ec)) return;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec)) files.push_back(entry.path());
    std::sort(files.begin(), files.end()); // a stable order whatever the file system lists
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            wn::log::warning("Can't read the game-data backup " + file.string());
            // A skipped file leaves no gap, so an index in defaultDataFiles counts the files read,
            // not the files in the folder.
            continue;
        }
        std::ostringstream text;
        text << in.rdbuf();
        defaultDataFiles.push_back(text.str());
    }
}
