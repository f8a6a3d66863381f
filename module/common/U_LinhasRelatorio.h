#pragma once
// A dataset as the rows of a page report: the report's cursor moves the dataset itself, and the
// fields are read by name with their types (numbers, dates, texts, pictures).
#include "platform/report/Report.h"
#include "platform/report/RowSource.h"

namespace platform::db {
class DataSet;
}

namespace zepta {

// A report font of the given size (points), bold or not, in the report's family.
platform::report::Font FonteRelatorio(double tamanho, bool negrito);

class TLinhasDataSet : public platform::report::RowSource {
public:
    explicit TLinhasDataSet(platform::db::DataSet& dataSet)
        : ds_(&dataSet)
    {
    }
    platform::db::DataSet& DataSet() const { return *ds_; }

    void first() override;
    void next() override;
    void prior() override;
    bool eof() const override;
    bool isEmpty() const override;
    bool hasField(std::string_view name) const override;
    // Throws ReportError for a field the dataset does not have.
    platform::report::Value value(std::string_view name) const override;

private:
    platform::db::DataSet* ds_;
};

// Keeps a dataset still for a report walking it: its controls are not told of each move, and
// the row it was on is current again afterwards.
class TParadaDataSet {
public:
    explicit TParadaDataSet(platform::db::DataSet& dataSet);
    ~TParadaDataSet();
    TParadaDataSet(const TParadaDataSet&) = delete;
    TParadaDataSet& operator=(const TParadaDataSet&) = delete;

private:
    platform::db::DataSet& ds_;
    unsigned long long bookmark_ = 0; // the row to come back to (0: none)
};

} // namespace zepta
