/*
 * Initialise resets every member by assigning a default-constructed record.
 */
#include "convert/output_options.h"

namespace tollimar {

void TOutputOptions::Initialise() { *this = TOutputOptions{}; }

}  // namespace tollimar
