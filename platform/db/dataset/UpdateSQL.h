#pragma once
// An update object: the insert, modify and delete statements that write a dataset's cached
// changes. ":FIELD" takes the field's new value and ":OLD_FIELD" the value the row had when read
// (quoted names work too: :"OLD_Número Ordem Compra"). A statement that is only a comment does
// nothing; an update object with no statement at all leaves the changes in memory.
//
// A modify statement of the plain form "UPDATE table SET column = :FIELD, ... [WHERE ...]" writes
// only the columns whose field changed, and only where the stored row still holds, for each of
// them, the value this row read (or the new value already): when no row is left to write, nothing
// is and the apply fails with RecordChangedError (another session changed or removed the record).
// A field the select computes from its table's columns (NVL(P.DESCONTO, 0)) is checked through that
// expression: changed, it is written only where the stored row still shows what this row showed;
// unchanged, the column takes what the row showed (the column then holds what is shown) unless
// another session stored a value that shows otherwise, which stays. A computed field whose
// expression reads other tables too is written whenever it shows otherwise than its column held
// as read beside it (a plain column of the select, "C.VALOR_TOTAL" beside the items' total), only
// where the column still holds that (or the new value), and afterwards the row holds the new value
// there; without the column beside, it is written when changed. Either way the row must still hold
// the columns the value was computed from (those its expression names and those joining it to the
// tables it reads, where the select reads them), as this row read them or as it writes them: a
// value computed for another row than the one stored is refused. Rows this dataset inserted are
// written without a check. A row whose fields in the statement are all unchanged, none of them
// computed, runs nothing. Other statements run as written.
#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/StringList.h"

namespace platform::db {

class UpdateSQL {
public:
    std::string Name;
    StringList& ModifySQL() { return modify_; }
    StringList& InsertSQL() { return insert_; }
    StringList& DeleteSQL() { return delete_; }
    StringList& SQL(UpdateKind kind);
    // True when none of the three statements has any text.
    bool Empty() const;
    // Runs the statement of the kind for the dataset's row being applied. Throws DataSetError
    // "No SQL statement available" when the kind has no statement while others have one.
    void Apply(DataSet& dataSet, UpdateKind kind);

private:
    StringList modify_, insert_, delete_;
};

} // namespace platform::db
