#pragma once

namespace data
{

// Field types of the schema helpers and of the web answer's in-memory table.
enum TipoCampo {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftDate,
    ftDateTime,
    ftMemo,
    ftWord,
    ftTime,
    ftLargeint,
    // Types of report dataset fields.
    ftExtended,
    ftTimeStamp,
    ftGraphic
};

} // namespace data
