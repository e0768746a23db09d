// Exact conversion of scanned decimal digits to the nearest binary64.
#pragma once

#include "numeric/decimal/binary_rounding.h"
#include "numeric/decimal/decimal_syntax.h"

RoundedDouble DigitsToDouble(const DecimalDigits& digits);
