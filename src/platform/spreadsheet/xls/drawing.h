#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/spreadsheet/xls/art.h"

namespace ledgerbridge::spreadsheet::xls {

/// A chart from its `Bof` to its `Eof`. Its `Window2` records stand apart, like those with formulas.
std::vector<CarriedRecord> ReadChart(const Record& bof, RecordReader& in, int sheet, FormulaDecoder& decoder);

/// The pictures, charts, comments and controls of a sheet.
class Drawing {
public:
    /// One object on the sheet, or a group of them.
    struct Shape {
        ArtRecord art;
        /// The record that ties a comment to its cell.
        std::optional<std::string> note;
        bool isFilterButton = false;
        /// It owns something outside the drawing, which a copy would have to share.
        bool isUnique = false;
    };

    /// `frame` is the drawing without the shapes, which belong in its outermost group.
    Drawing(ArtRecord frame, std::vector<Shape> shapes)
        : frame_(std::move(frame)), shapes_(std::move(shapes)) {}

    /// For a copy of the sheet.
    Drawing Copy() const;
    void Follow(const model::SheetEdit& edit, model::Home home);

    enum class FilterButtons { Keep, Drop };
    /// A control whose formula has changed its size is left out.
    void Write(RecordWriter& out, const FormulaScope& scope, int sheet, DrawingGroup& group,
               FilterButtons buttons) const;

private:
    ArtRecord frame_;
    std::vector<Shape> shapes_;
    bool isCopy_ = false;
    bool lostShapes_ = false;
};

/// Collects the records of a sheet's drawing.
class DrawingReader {
public:
    DrawingReader(int sheet, FormulaDecoder& decoder) : sheet_(sheet), decoder_(decoder) {}

    /// After a `Bof`, reads the rest of the chart from `in`.
    void Read(const Record& record, RecordReader& in);
    /// Nothing for a sheet that has no drawing, or a damaged one.
    std::optional<Drawing> Finish();

private:
    /// What is attached at one place.
    struct Attachment {
        std::vector<CarriedRecord> records;
        bool isUnique = false;
    };

    void AttachChart(std::vector<CarriedRecord> chart);
    void ReadObject(const Record& record);
    void ReadText(const Record& record);
    Drawing Assemble();
    /// Nothing for a shape that is not to be kept.
    std::optional<Drawing::Shape> MakeShape(ArtRecord art, std::size_t& position);

    int sheet_;
    FormulaDecoder& decoder_;
    std::string art_;
    std::map<std::size_t, Attachment> attachments_;  // By position in `art_`.
    std::map<u32, std::string> notes_;               // By the id of their object.
    std::optional<u32> validationButton_;
    bool damaged_ = false;
};

}  // namespace ledgerbridge::spreadsheet::xls
