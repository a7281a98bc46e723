#pragma once
// Everything of engine/reflect in one include.
#include "engine/reflect/BoundEvent.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/Text.h"
#include "engine/reflect/Type.h"
#include "engine/reflect/Value.h"
