// ScrollAssetReader: makes scroll assets of their authored classes from the catalogue's file.
#pragma once

#include <memory>
#include <string>

namespace Quarn::Game {

class BaseGameScroll;
class RowReader;
class ScrollContainer;

/// Reading of the catalogue's scroll assets. An asset names its class ("class"); each class
/// reads its own fields after the common ones, a chain its level assets ("levelScrolls").
/// A class no family knows is read as a plain scroll with a note, so that it still shows in
/// the book and in item views.
class ScrollAssetReader {
public:
    /// The scroll asset described by row ("assetName", "class" and the fields).
    static std::shared_ptr<BaseGameScroll> Read(RowReader& row);
    /// A new asset of the class, or null for a class no family knows.
    static std::shared_ptr<BaseGameScroll> Make(const std::string& className,
                                                const std::string& assetName);
    /// The catalogue's unlock rules ("unlockContainer": {"unlockedDatas": [...]}), whose scrolls
    /// are named by asset name (level assets of chains included). Rules naming an unknown
    /// asset are noted; a rule without its scroll is left out, an unknown prerequisite dropped.
    static void ReadUnlockRules(RowReader& root, ScrollContainer& catalogue);

private:
    static std::shared_ptr<BaseGameScroll> ReadWithoutLevels(RowReader& row);
    static std::shared_ptr<BaseGameScroll> ReadLevel(RowReader& row);
};

}  // namespace Quarn::Game
