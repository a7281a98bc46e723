#pragma once
// Everything of engine/async in one include.
#include "engine/async/Cancellation.h"
#include "engine/async/FrameLoop.h"
#include "engine/async/FrameWaits.h"
#include "engine/async/MainThreadQueue.h"
#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/async/WhenAll.h"
