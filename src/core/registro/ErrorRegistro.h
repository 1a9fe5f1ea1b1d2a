// A failure of the record itself, told apart from a file's or a study's: it cannot be
// reached, another writer holds it, what stands at its address is not a record, its
// schema is newer, its address is not understood, or a query failed. Its message names
// the record and the cause. The window says then that the record is unavailable.
#pragma once

#include "core/rtl/ErrorAplicacion.h"

class ErrorRegistro : public ErrorAplicacion {
public:
    using ErrorAplicacion::ErrorAplicacion;
};
