/*
 * Builds the disposed-object error's message here, so the header needs no fmt.
 */
#include "bus/Exceptions.h"

#include <fmt/format.h>

namespace Tavrin {

// "Bus" gives a message ending "Object name: 'Bus'."; ObjectName() returns the bare name.
ObjectDisposedException::ObjectDisposedException(const std::string& objectName)
    : engine::Exception(
          fmt::format("Cannot access a disposed object. Object name: '{0}'.", objectName)),
      objectName_(objectName) {}

}  // namespace Tavrin
