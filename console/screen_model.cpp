#include "console/screen_model.hpp"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace quellix {

namespace {

constexpr std::uint8_t blank = ' ';

// The function-key legend: each number at the start of a cell of 8 columns, 1 at column 1 to 10 at 73.
constexpr std::size_t legendCellWidth = 8;
constexpr std::array<std::string_view, 10> legendLabels{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};

constexpr std::size_t indexOf(int rowOrColumn) noexcept { return static_cast<std::size_t>(rowOrColumn - 1); }

} // namespace

ScreenModel::ScreenModel() { clear(); }

std::uint8_t ScreenModel::cell(int row, int column) const noexcept {
    if (row < 1 || row > rows || column < 1 || column > columns) return blank;
    return cells_[indexOf(row)][indexOf(column)];
}

bool ScreenModel::sameRow(const ScreenModel& other, int row) const noexcept {
    if (row < 1 || row > rows) return true;
    return cells_[indexOf(row)] == other.cells_[indexOf(row)];
}

std::string ScreenModel::rowText(int row) const {
    if (row < 1 || row > rows) return std::string(columns, ' ');
    const auto& cells = cells_[indexOf(row)];
    return std::string(cells.begin(), cells.end());
}

void ScreenModel::clear() noexcept {
    for (int row = 1; row <= printRows; ++row) cells_[indexOf(row)].fill(blank);
    drawLegendRow();
    row_ = 1;
    column_ = 1;
}

void ScreenModel::writeCharacter(std::uint8_t character) noexcept {
    if (column_ == fullLineColumn) lineBreak();
    cells_[indexOf(row_)][indexOf(column_)] = character;
    ++column_;
}

void ScreenModel::lineBreak() noexcept {
    column_ = 1;
    if (row_ < printRows) {
        ++row_;
        return;
    }
    // The scroll moves rows 2 to 24 up one; the legend row is not part of the print region.
    std::move(cells_.begin() + 1, cells_.begin() + printRows, cells_.begin());
    cells_[indexOf(printRows)].fill(blank);
    ++scrolls_;
}

void ScreenModel::moveCursor(int row, int column) noexcept {
    row_ = std::clamp(row, 1, printRows);
    column_ = std::clamp(column, 1, fullLineColumn);
}

void ScreenModel::showLegend(bool shown) noexcept {
    legend_ = shown;
    drawLegendRow();
}

void ScreenModel::drawLegendRow() noexcept {
    auto& legend = cells_[indexOf(legendRow)];
    legend.fill(blank);
    if (!legend_) return;
    for (std::size_t key = 0; key < legendLabels.size(); ++key) {
        std::copy(legendLabels[key].begin(), legendLabels[key].end(), legend.begin() + key * legendCellWidth);
    }
}

} // namespace quellix
