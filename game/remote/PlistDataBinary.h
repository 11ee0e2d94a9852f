#pragma once
// The game-data documents' side: the flat property-list scanner the remote
// configuration reads its index and info documents with, and the start-up
// state of the records the nine game-data documents describe.
#include "engine/scene/Component.h"
#include "game/remote/FlatPlistScanner.h"
#include "game/remote/PlistRawBinaryVar.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PlistDataBinary : public wn::Component {
  public:
    using FlatDictionary = FlatPlistScanner::FlatDictionary;

    static PlistDataBinary* instance;
    static std::string gameDataFileName;
    // True once all nine listing flags are set (nothing sets the others yet).
    static bool isDataSet;
    static std::vector<FlatDictionary> dataDictionary;

    std::array<PlistRawBinaryVar, 9> pldvar;
    std::array<bool, 9> listingDataComplet{};
    // Texts of the fallback documents shipped in content/PlistBackupFiles.
    std::vector<std::string> defaultDataFiles;

    // The flat scanner (FlatPlistScanner), as the remote configuration calls it.
    static std::optional<FlatDictionary> ManipulateXMLString(std::string_view text,
                                                             std::string* error = nullptr);

    void awake() override;
    void update() override;
    void onDestroy() override;

  private:
    void loadDefaultDataFiles();
};
