/*
 * Recognises a full disk from the exception alone; one that is no storage IOException casts to
 * null and gives false.
 */
#include "data/save/DiskUtil.h"

#include "engine/storage/StorageErrors.h"

namespace Rook::Utils {

bool DiskUtil::IsDiskFull(const std::exception& exception) {
    const auto* io = dynamic_cast<const engine::storage::IOException*>(&exception);
    return io != nullptr && engine::storage::IsDiskFullCode(io->code());
}

}  // namespace Rook::Utils
