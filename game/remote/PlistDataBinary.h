#pragma once
// The game-data documents' side: the flat property-list scanner the remote
// configuration reads its index and info documents with, and the start-up
// state of the records the nine game-data documents describe.
#include "engine/scene/Component.h"
#include "game/remote/PlistRawBinaryVar.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PlistDataBinary : public wn::Component {
  public:
    using FlatDictionary = std::map<std::string, std::string>;

    static PlistDataBinary* instance;
    static std::string gameDataFileName;
    // True once all nine listing flags are set (nothing sets the others yet).
    static bool isDataSet;
    static std::vector<FlatDictionary> dataDictionary;

    std::array<PlistRawBinaryVar, 9> pldvar;
    std::array<bool, 9> listingDataComplet{};
    // Texts of the fallback documents shipped in content/PlistBackupFiles.
    std::vector<std::string> defaultDataFiles;

    // The flat scanner: splits the text at "<key>", "<string>" and "<integer>"
    // and pairs keys with values by their order alone, so it reads exactly a
    // flat dictionary of string and integer values in any white-space layout
    // (integers stay text). Fewer values than keys, or a key given twice,
    // fail: nullopt, with the reason in `error` when given.
    static std::optional<FlatDictionary> ManipulateXMLString(std::string_view text,
                                                             std::string* error = nullptr);

    void awake() override;
    void update() override;
    void onDestroy() override;

  private:
    void loadDefaultDataFiles();
};
