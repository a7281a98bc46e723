#pragma once
// DialogId: the ids under which modal dialogs are described and shown. The numbers are data
// (dialog data assets name them), so they never change.
#include <cstdint>

#include "engine/reflect/Describe.h"

namespace Framework {

enum class DialogId : std::int32_t {
    GenericOk = 0,
    GenericYesNo = 1,
    GenericAutoHide = 2,
    GenericSliderValue = 3,
    RequestRetry = 100,
    PatchNotes = 200,
    Rate = 300,
    GenericOkNoTitle = 400,
    Hint = 500,
};
TB_ENUM(DialogId, GenericOk, GenericYesNo, GenericAutoHide, GenericSliderValue, RequestRetry,
        PatchNotes, Rate, GenericOkNoTitle, Hint);

}  // namespace Framework
