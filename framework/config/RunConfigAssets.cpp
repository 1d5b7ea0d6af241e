// RunConfigAssets: the slot the run fills.
#include "framework/config/RunConfigAssets.h"

namespace Quarn::Res {

namespace {

RunConfigAssets& Slot() {
    static RunConfigAssets assets;
    return assets;
}

}  // namespace

void RunConfigAssets::Provide(const RunConfigAssets& assets) {
    Slot() = assets;
}

const RunConfigAssets& RunConfigAssets::Provided() {
    return Slot();
}

}  // namespace Quarn::Res
