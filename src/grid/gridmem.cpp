/*
 * Stores cells in a vector of rows, each a vector of slots; m_firstRow and a row's colBase turn
 * grid indices, negative ones included, into vector positions. Writes go through MakeSlot, which
 * grows the store to reach the cell, while lookups leave it as it is. A slot holds a plain value
 * inline or a whole cell on the heap, and code reading it has to look at full first. Searching
 * works on the slots directly with a stored text hash; sorting builds temporary key cells and then
 * moves whole rows.
 */
#include "grid/gridmem.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <new>

#include "grid/gridcell.h"
#include "grid/gridtypes.h"

namespace lumo {

namespace {

constexpr std::uint32_t kInlineBits = GCP_VALUE | GCP_DATATYPE;

// Raw storage for the key cells of one sort, destroyed with the sort.
class KeyCells
{
public:
    explicit KeyCells(std::size_t count)
        : m_cells(static_cast<CGridCell*>(::operator new(
              sizeof(CGridCell) * (count == 0 ? 1 : count), std::align_val_t(alignof(CGridCell)))))
    {
    }
    ~KeyCells()
    {
        for (std::size_t i = m_built; i > 0; --i)
            m_cells[i - 1].~CGridCell();
        ::operator delete(m_cells, std::align_val_t(alignof(CGridCell)));
    }
    KeyCells(const KeyCells&) = delete;
    KeyCells& operator=(const KeyCells&) = delete;
    // Next gives the place to construct in and Built counts it afterwards. In this order a
    // constructor that throws leaves its place uncounted, and the destructor does not touch it.
    void* Next() { return &m_cells[m_built]; }
    CGridCell* Built() { return &m_cells[m_built++]; }

private:
    CGridCell* m_cells;
    std::size_t m_built = 0;
};

} // namespace

CGridMem::CGridMem() = default;

CGridMem::~CGridMem() = default;

// colBase is the number of slots before column 0, so with colBase 2 column -2 is at position 0 and
// column 3 at 5. The result may lie outside the row, so check both ends before indexing.
inline long CGridMem::SlotIndex(const Row& r, int col)
{
    return static_cast<long>(col) + r.colBase;
}

inline CGridMem::Row* CGridMem::FindRow(long row)
{
    if (m_rows.empty() || row < m_firstRow)
        return nullptr;
    const long k = row - m_firstRow;
    if (k >= static_cast<long>(m_rows.size()))
        return nullptr;
    return &m_rows[static_cast<std::size_t>(k)];
}

inline CGridMem::Slot* CGridMem::FindSlot(int col, long row)
{
    Row* r = FindRow(row);
    if (r == nullptr)
        return nullptr;
    const long k = SlotIndex(*r, col);
    if (k < 0 || k >= static_cast<long>(r->cells.size()))
        return nullptr;
    return &r->cells[static_cast<std::size_t>(k)];
}

// Creates whatever is missing up to the given position. The reference holds only until the store
// next grows or shrinks. The first row is made at index 0 and others are added around it, so
// m_firstRow is never above 0.
CGridMem::Slot& CGridMem::MakeSlot(int col, long row)
{
    if (m_rows.empty()) {
        m_firstRow = 0;
        m_rows.emplace_back();
    }
    if (row < m_firstRow) {
        std::vector<Row> before(static_cast<std::size_t>(m_firstRow - row));
        m_rows.insert(m_rows.begin(), std::make_move_iterator(before.begin()),
                      std::make_move_iterator(before.end()));
        m_firstRow = row;
    }
    const long k = row - m_firstRow;
    if (k >= static_cast<long>(m_rows.size()))
        m_rows.resize(static_cast<std::size_t>(k) + 1);
    Row& r = m_rows[static_cast<std::size_t>(k)];
    // Column 0 gets a slot before any other, which keeps colBase smaller than the number of slots.
    if (r.cells.empty()) {
        r.colBase = 0;
        r.cells.resize(1);
    }
    // With colBase 1 and column -3, two slots go in front, colBase becomes 3 and the index below
    // comes out as 0.
    if (col < -r.colBase) {
        const std::size_t add = static_cast<std::size_t>(-static_cast<long>(col) - r.colBase);
        std::vector<Slot> before(add);
        r.cells.insert(r.cells.begin(), std::make_move_iterator(before.begin()),
                       std::make_move_iterator(before.end()));
        r.colBase = -col;
    }
    const long s = SlotIndex(r, col);
    if (s >= static_cast<long>(r.cells.size()))
        r.cells.resize(static_cast<std::size_t>(s) + 1);
    return r.cells[static_cast<std::size_t>(s)];
}

// The result is the index of the last row, not a count: rows -1 to 4 give 4. A store with only row
// 0 and an empty one both give 0.
long CGridMem::GetNumRows()
{
    if (m_rows.empty())
        return 0;
    return m_firstRow + static_cast<long>(m_rows.size()) - 1;
}

int CGridMem::AppendRow()
{
    return GRID_SUCCESS;
}

int CGridMem::AppendCol()
{
    return GRID_SUCCESS;
}

// Works only in front of a stored row, so the index just past the last one is an error. DeleteRow,
// in contrast, accepts a row that is not stored.
int CGridMem::InsertRow(long row)
{
    if (FindRow(row) == nullptr)
        return GRID_ERROR;
    m_rows.insert(m_rows.begin() + (row - m_firstRow), Row());
    return GRID_SUCCESS;
}

int CGridMem::DeleteRow(long row)
{
    if (FindRow(row) == nullptr)
        return GRID_SUCCESS;
    m_rows.erase(m_rows.begin() + (row - m_firstRow));
    if (m_rows.empty())
        m_firstRow = 0;
    return GRID_SUCCESS;
}

int CGridMem::InsertCol(int col)
{
    if (m_rows.empty())
        return GRID_ERROR;
    const int numberCols = GridNumberCols();
    int pos = col;
    for (int g = 0; g < numberCols; ++g) {
        if (GridColTranslation(g) == col) {
            pos = g;
            break;
        }
    }
    for (Row& r : m_rows) {
        const long k = SlotIndex(r, pos);
        if (k < 0 || k >= static_cast<long>(r.cells.size()))
            continue;
        r.cells.insert(r.cells.begin() + k, Slot());
        // Columns before 0 count back from column 0, so the new one pushes them further out.
        if (pos < 0)
            ++r.colBase;
    }
    for (int g = 0; g < numberCols; ++g) {
        const int dataCol = GridColTranslation(g);
        if (dataCol >= pos)
            GridSetColTranslation(g, dataCol + 1);
    }
    return GRID_SUCCESS;
}

int CGridMem::DeleteCol(int col)
{
    if (m_rows.empty())
        return GRID_ERROR;
    for (Row& r : m_rows) {
        const long k = SlotIndex(r, col);
        if (k < 0 || k >= static_cast<long>(r.cells.size()))
            continue;
        // The last slot is blanked rather than erased, so a row never loses its slot for column 0.
        // The last slot is never before column 0, which is why colBase needs no change in that
        // branch.
        if (k + 1 < static_cast<long>(r.cells.size())) {
            r.cells.erase(r.cells.begin() + k);
            if (col < 0)
                --r.colBase;
        } else {
            r.cells[static_cast<std::size_t>(k)] = Slot();
        }
    }
    const int numberCols = GridNumberCols();
    for (int g = 0; g < numberCols; ++g) {
        const int dataCol = GridColTranslation(g);
        if (dataCol >= col)
            GridSetColTranslation(g, dataCol - 1);
    }
    return GRID_SUCCESS;
}

int CGridMem::DeleteCell(int col, long row)
{
    Slot* s = FindSlot(col, row);
    if (s == nullptr)
        return GRID_ERROR;
    *s = Slot();
    return GRID_SUCCESS;
}

int CGridMem::Empty()
{
    m_rows.clear();
    m_firstRow = 0;
    return GRID_SUCCESS;
}

// Merges the stored properties into the caller's cell. From an inline slot, text, number and data
// type are written only if their bits are set, but m_useThemes is overwritten in any case.
int CGridMem::GetCell(int col, long row, CGridCell* cell)
{
    const Slot* s = FindSlot(col, row);
    if (s == nullptr || !s->present || cell == nullptr)
        return GRID_ERROR;
    if (s->full) {
        cell->AddInfoFrom(s->full.get());
        return GRID_SUCCESS;
    }
    cell->m_useThemes = s->useThemes;
    cell->m_propSet |= s->propSet;
    if (s->propSet & GCP_VALUE) {
        cell->m_text = s->text;
        cell->m_number = s->number;
    }
    if (s->propSet & GCP_DATATYPE)
        cell->m_dataType = s->dataType;
    return GRID_SUCCESS;
}

int CGridMem::SetCell(int col, long row, CGridCell* cell)
{
    if (cell == nullptr)
        return GRID_ERROR;
    Slot& s = MakeSlot(col, row);
    s.present = true;
    const std::uint32_t w = cell->m_propSet;
    // A plain cell replacing a heap cell frees it and returns the slot to inline storage. The data
    // type is copied even without its bit, because SlotText and CellMatches read it without
    // testing the bit.
    if ((w & ~kInlineBits) == 0) {
        s.full.reset();
        s.propSet = w;
        s.useThemes = cell->m_useThemes;
        s.dataType = cell->m_dataType;
        if (w & GCP_VALUE) {
            s.text = cell->m_text;
            s.number = cell->m_number;
            s.textHash = HashText(s.text);
        } else {
            s.text = QString();
            s.number = 0.0;
            s.textHash = 0;
        }
        return GRID_SUCCESS;
    }
    if (!s.full)
        s.full.reset(new CGridCell(CGridCell::NoClear{}));
    s.text = QString();
    cell->CopyInfoTo(s.full.get());
    return GRID_SUCCESS;
}

// For an inline cell, null means that it has no value, while a value with null text comes back as
// a non-null empty string. CellMatches relies on this difference.
QString CGridMem::SlotText(Slot& slot)
{
    if (slot.full)
        return slot.full->GetText();
    if ((slot.propSet & GCP_VALUE) == 0)
        return QString();
    if (slot.dataType == GCDT_NUMBER) {
        CGridCell number(CGridCell::NoClear{});
        number.m_propSet = slot.propSet;
        number.m_dataType = slot.dataType;
        number.m_number = slot.number;
        return number.FormatNumber();
    }
    return slot.text.isNull() ? QStringLiteral("") : slot.text;
}

std::uint32_t CGridMem::HashText(const QString& text)
{
    std::uint32_t h = 2166136261u;
    for (const QChar ch : text) {
        h ^= ch.unicode();
        h *= 16777619u;
    }
    return h;
}

inline bool CGridMem::CellMatches(Slot& slot, const QString& text, std::uint32_t textHash,
                                  long flags)
{
    if (!slot.present)
        return false;
    // Plain text cells are compared in place; only numbers need their formatted text.
    QString formatted;
    const QString* cellText = &slot.text;
    if (slot.full || slot.dataType == GCDT_NUMBER || slot.text.isNull()) {
        formatted = SlotText(slot);
        cellText = &formatted;
    } else if ((slot.propSet & GCP_VALUE) == 0) {
        return false;
    }
    if (cellText->isNull())
        return false;
    const Qt::CaseSensitivity cs =
        (flags & GFIND_IGNORECASE) != 0 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (flags & GFIND_PARTIAL)
        return cellText->contains(text, cs);
    // Case folding keeps the length of UTF-16 text, so a length mismatch decides at once.
    if (cellText->isEmpty() || cellText->size() != text.size())
        return false;
    // Stored hashes belong to inline text only, so formatted text skips that test. Different
    // hashes settle the matter, but equal ones prove nothing and the characters are still
    // compared.
    if (cs == Qt::CaseSensitive) {
        if (cellText == &slot.text && slot.textHash != textHash)
            return false;
        return std::memcmp(cellText->constData(), text.constData(),
                           static_cast<std::size_t>(text.size()) * sizeof(QChar)) == 0;
    }
    return cellText->compare(text, cs) == 0;
}

// Sets a start just outside the search so that FindNext's first step enters it. With
// GFIND_ALLCOLUMNS, column -1 of row 0 steps forward to column 0; backward it wraps to the last
// column of the last row. Otherwise *col names the one column to search.
int CGridMem::FindFirst(QString* text, int* col, long* row, long flags)
{
    if (col == nullptr || row == nullptr)
        return GRID_ERROR;
    if (flags & GFIND_ALLCOLUMNS) {
        *col = -1;
        *row = 0;
    } else {
        *row = -1;
    }
    return FindNext(text, col, row, flags);
}

// Begins one step past the given position, so passing the last hit back in finds the next one. On
// failure *col and *row keep their values, but GFIND_IGNORECASE leaves the caller's text in upper
// case.
int CGridMem::FindNext(QString* text, int* col, long* row, long flags)
{
    if (text == nullptr || col == nullptr || row == nullptr)
        return GRID_ERROR;
    if (flags & GFIND_IGNORECASE)
        *text = text->toUpper();
    const long numberRows = GridNumberRows();
    const int numberCols = GridNumberCols();
    if (numberRows <= 0 || ((flags & GFIND_ALLCOLUMNS) && numberCols <= 0))
        return GRID_ERROR;
    const std::uint32_t textHash = HashText(*text);
    const bool backward = (flags & GFIND_BACKWARD) != 0;
    const bool allColumns = (flags & GFIND_ALLCOLUMNS) != 0;
    int c = *col;
    long r = *row;
    auto stepRow = [&] {
        if (backward)
            r = (r - 1 < 0 || r - 1 >= numberRows) ? numberRows - 1 : r - 1;
        else
            r = (r + 1 >= numberRows || r + 1 < 0) ? 0 : r + 1;
    };
    // The first step away from the start position.
    if (allColumns) {
        c += backward ? -1 : 1;
        if (c >= numberCols || c < 0) {
            c = backward ? numberCols - 1 : 0;
            stepRow();
        }
    } else {
        stepRow();
    }
    // One pass more than there are rows brings the search back to the row it began in. A start in
    // the middle of a row needs this, because the cells passed over at first are looked at only on
    // the return.
    for (long steps = 0; steps <= numberRows; ++steps) {
        Row* rowNode = FindRow(r);
        if (allColumns) {
            for (; c >= 0 && c < numberCols; c += backward ? -1 : 1) {
                if (rowNode == nullptr)
                    break;
                const long k = SlotIndex(*rowNode, c);
                if (k < 0 || k >= static_cast<long>(rowNode->cells.size()))
                    continue;
                if (CellMatches(rowNode->cells[static_cast<std::size_t>(k)], *text, textHash,
                                flags)) {
                    *col = c;
                    *row = r;
                    return GRID_SUCCESS;
                }
            }
            c = backward ? numberCols - 1 : 0;
        } else if (rowNode != nullptr) {
            const long k = SlotIndex(*rowNode, c);
            if (k >= 0 && k < static_cast<long>(rowNode->cells.size()) &&
                CellMatches(rowNode->cells[static_cast<std::size_t>(k)], *text, textHash, flags)) {
                *col = c;
                *row = r;
                return GRID_SUCCESS;
            }
        }
        stepRow();
    }
    return GRID_ERROR;
}

int CGridMem::SortByCols(const int* cols, int count, int flags)
{
    return SortRange(0, LONG_MAX, cols, count, flags);
}

int CGridMem::SortBy(int col, int flags)
{
    return SortByCols(&col, 1, flags);
}

int CGridMem::SortRange(long firstRow, long lastRow, const int* cols, int count, int flags)
{
    if (m_rows.empty())
        return GRID_ERROR;
    // GetNumRows gives the last index, so both ends are inclusive, and first equal to last means a
    // single row, reported as an error. With rows 0 to 4, LONG_MAX is cut to 4 and n becomes 5.
    const long first = std::max(firstRow, m_firstRow);
    const long last = std::min(lastRow, GetNumRows());
    if (first >= last)
        return GRID_ERROR;
    if (cols == nullptr || count <= 0)
        return GRID_SUCCESS;
    const std::size_t base = static_cast<std::size_t>(first - m_firstRow);
    const std::size_t n = static_cast<std::size_t>(last - first) + 1;
    const std::size_t keys = static_cast<std::size_t>(count);

    // Each row's key cells: the stored cell itself when it is a whole cell, a cell holding the
    // inline value otherwise (its text lent for the sort and given back after), null where the
    // row has no cell.
    KeyCells pool(n * keys);
    std::vector<CGridCell*> key(n * keys, nullptr);
    std::vector<Slot*> lent(n * keys, nullptr);
    for (std::size_t i = 0; i < n; ++i) {
        Row& r = m_rows[base + i];
        for (std::size_t j = 0; j < keys; ++j) {
            const long k = SlotIndex(r, cols[j]);
            if (k < 0 || k >= static_cast<long>(r.cells.size()))
                continue;
            Slot& s = r.cells[static_cast<std::size_t>(k)];
            if (!s.present)
                continue;
            if (s.full) {
                key[i * keys + j] = s.full.get();
                continue;
            }
            CGridCell* c = new (pool.Next()) CGridCell(CGridCell::NoClear{});
            pool.Built();
            c->m_propSet = s.propSet;
            c->m_useThemes = s.useThemes;
            c->m_dataType = s.dataType;
            c->m_number = s.number;
            // A column named twice as a key shares the first one's cell.
            std::size_t earlier = 0;
            while (earlier < j && cols[earlier] != cols[j])
                ++earlier;
            if (earlier < j) {
                // The first key for this column has already taken the slot's text, so a repeat
                // reads it from that key cell. Without this the repeat would compare as empty.
                c->m_text = s.text.isNull() ? key[i * keys + earlier]->m_text : s.text;
            } else {
                c->m_text = std::move(s.text);
                lent[i * keys + j] = &s;
            }
            key[i * keys + j] = c;
        }
    }

    // A missing key compares as a freshly cleared cell.
    const CGridCell blank;
    // Two scratch cells let both sides of a comparison be missing at once. Copying blank over one
    // before each use removes whatever an earlier comparison left in it.
    CGridCell blankA;
    CGridCell blankB;
    auto orBlank = [&](CGridCell* c, CGridCell& scratch) {
        if (c != nullptr)
            return c;
        scratch = blank;
        return &scratch;
    };
    struct Entry
    {
        CGridCell* first;
        std::size_t row;
    };
    std::vector<Entry> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = Entry{key[i * keys], i};
    std::stable_sort(order.begin(), order.end(), [&](const Entry& a, const Entry& b) {
        int result = GridSortEvaluate(orBlank(a.first, blankA), orBlank(b.first, blankB), flags);
        for (std::size_t j = 1; result == 0 && j < keys; ++j) {
            result = GridSortEvaluate(orBlank(key[a.row * keys + j], blankA),
                                      orBlank(key[b.row * keys + j], blankB), flags);
        }
        return result < 0;
    });

    // An entry is null for a missing cell, a whole cell and a repeated column, so each borrowed
    // text goes back once, to the slot it came from.
    for (std::size_t i = 0; i < n * keys; ++i) {
        Slot* s = lent[i];
        if (s == nullptr)
            continue;
        const QChar* before = key[i]->m_text.constData();
        s->text = std::move(key[i]->m_text);
        if (s->text.constData() != before)
            s->textHash = HashText(s->text);
    }
    // Writing the rows straight into place would overwrite some that are still needed. With order
    // 2, 0, 1, position 0 takes row 2 while row 0 has yet to go to position 1.
    std::vector<Row> sorted;
    sorted.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        sorted.push_back(std::move(m_rows[base + order[i].row]));
    for (std::size_t i = 0; i < n; ++i)
        m_rows[base + i] = std::move(sorted[i]);
    return GRID_SUCCESS;
}

// Looks left of *col for a cell with text and stops at column 0, so heading columns are not
// returned and a negative *col fails. *col changes only on success.
int CGridMem::GetPrevNonBlankCol(int* col, long row)
{
    if (col == nullptr)
        return GRID_ERROR;
    Row* r = FindRow(row);
    if (r == nullptr || r->cells.empty())
        return GRID_ERROR;
    long k = SlotIndex(*r, *col);
    if (k < 0)
        return GRID_ERROR;
    if (k >= static_cast<long>(r->cells.size())) {
        k = static_cast<long>(r->cells.size()) - 1;
        if (!r->cells[static_cast<std::size_t>(k)].present)
            return GRID_ERROR;
    }
    for (; k >= r->colBase; --k) {
        const int c = static_cast<int>(k - r->colBase);
        if (c == *col)
            continue;
        const Slot& s = r->cells[static_cast<std::size_t>(k)];
        if (!s.present)
            continue;
        const int length = s.full ? s.full->GetTextLength()
                                  : ((s.propSet & GCP_VALUE) ? static_cast<int>(s.text.size()) : 0);
        if (length > 0) {
            *col = c;
            return GRID_SUCCESS;
        }
    }
    return GRID_ERROR;
}

} // namespace lumo
