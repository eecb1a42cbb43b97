// The framework's standard controls over Qt widgets, each with its event
// rules. Controls are added to a window or container with Add<T>(name,
// left, top, width, height); see control.h for what all of them share.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/color.h"
#include "fw/control.h"
#include "fw/files.h"
#include "fw/picture.h"
#include "fw/variant.h"

namespace fw {

class Graphics;

enum class TextAlignment { Default, Left, Center, Right };

// Plain text. A multi-line label wraps at its width; there, a text whose
// lines hold tabs shows as columns a tab stop wide, and a line's wrapped part
// hangs under the text after its last tab.
class Label : public Control {
 public:
  Label();
  const std::string& Text() const { return text_; }
  // With unbrokenEnd, the text's last unbrokenEnd bytes stay on one line:
  // their blanks break no line (a size after a path, say).
  void SetText(const std::string& text, size_t unbrokenEnd = 0);
  bool Multiline() const { return multiline_; }
  void SetMultiline(bool on);
  TextAlignment Alignment() const { return alignment_; }
  void SetAlignment(TextAlignment alignment);
  bool Selectable() const { return selectable_; }
  void SetSelectable(bool on);
  // The lines a multi-line label shows a plain text (one without tabs) in
  // at its width, broken where the label breaks them; together they are the
  // text (each line ends with the blanks or the line break after it). A run
  // the label cannot break stays whole on its line, wider than the label.
  std::vector<std::string> WrappedLines(const std::string& text, size_t unbrokenEnd = 0) const;
  // The lines the label shows its own text in.
  std::vector<std::string> ShownLines() const { return WrappedLines(text_, unbrokenEnd_); }

 protected:
  void ApplyStyle() override;

 private:
  // The text on the native label; a multi-line text with tabs as columns.
  void ShowText();

  std::string text_;
  size_t unbrokenEnd_ = 0;
  bool multiline_ = false, selectable_ = false;
  TextAlignment alignment_ = TextAlignment::Default;
};

// Read-only text of many lines: wrapped at the area's width, scrolled
// vertically (a scroll bar while it does not fit; the wheel and the keys),
// selectable, without a frame; black on white unless a colour is set.
class TextArea : public Control {
 public:
  TextArea();
  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  // The first line shown, from 0; setting it scrolls as far as the text
  // allows. The maximum is 0 while the text fits.
  int ScrollPosition() const;
  void SetScrollPosition(int line);
  int MaximumScrollPosition() const;

 protected:
  void ApplyStyle() override;

 private:
  std::string text_;
};

class PushButton : public Control {
 public:
  PushButton();
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  // Return or Enter that no handler used press the first enabled default
  // button of the window, Escape its first enabled cancel button.
  bool Default() const { return default_; }
  void SetDefault(bool on);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool on);
  // Runs the action as a click does (nothing while disabled).
  void Press();

  std::function<void()> onAction;

 protected:
  virtual void Event_Action();
  // A disabled button draws its caption in the platform's disabled colour,
  // also when a text colour or font has been set on it.
  void ApplyStyle() override;

 private:
  friend struct ControlAccess;
  std::string caption_;
  bool default_ = false, cancel_ = false;
};

// A square button that shows an icon and no caption over a bevel, in its
// own background colour when it has one, and either raised or shown pressed
// (Value). A click (pressed and released over it) or Press runs its action;
// the shown-pressed state changes only through SetValue, never by a click,
// so that a group of bevel buttons can act as a selector.
class BevelButton : public Control {
 public:
  BevelButton();
  const Picture& Icon() const { return icon_; }
  // Drawn centred, at its own size.
  void SetIcon(const Picture& icon);
  bool HasBackColor() const { return hasBackColor_; }
  void SetHasBackColor(bool on);
  Color BackColor() const { return backColor_; }
  // Sets the colour; HasBackColor decides whether it is used.
  void SetBackColor(Color color);
  bool Value() const { return value_; }
  // Shows the button pressed or raised; runs no handler.
  void SetValue(bool pressed);
  // Drawn on the face, left-aligned after the icon's place, in the
  // button's font; "" draws none.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  // Runs the action as a click does (nothing while disabled). A button with
  // menu rows shows them below itself instead; a chosen row becomes the
  // MenuValue and its index goes to onMenuAction, the button's change event
  // (nothing when none is chosen).
  void Press();

  // The rows of the button's menu, in their order of adding, each with a
  // tag of the caller's.
  void AddMenuRow(const std::string& text, const Variant& tag = Variant());
  int MenuRowCount() const { return static_cast<int>(menuRows_.size()); }
  std::string MenuRowText(int index) const;  // OutOfBoundsException
  Variant MenuRowTag(int index) const;       // OutOfBoundsException
  // Also forgets the chosen row.
  void RemoveAllMenuRows();
  // The row last chosen, -1 for none. Setting it from code marks the row
  // (-1 or a row of the menu, else OutOfBoundsException) and runs nothing.
  int MenuValue() const { return menuValue_; }
  void SetMenuValue(int row);

  std::function<void()> onAction;
  std::function<void(int row)> onMenuAction;

 protected:
  virtual void Event_Action();
  bool Event_MouseDown(int x, int y) override;
  void Event_MouseUp(int x, int y) override;

 private:
  friend struct ControlAccess;
  void ShowMenu();
  struct MenuRow {
    std::string text;
    Variant tag;
  };
  const MenuRow& Row(int index) const;
  std::vector<MenuRow> menuRows_;
  std::string caption_;
  int menuValue_ = -1;
  Picture icon_;
  Color backColor_{255, 255, 255, 0};
  bool hasBackColor_ = false, value_ = false;
};

// Its action runs whenever the value changes, by a click or from code.
class CheckBox : public Control {
 public:
  CheckBox();
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool Value() const { return value_; }
  void SetValue(bool on);

  std::function<void()> onAction;

 protected:
  virtual void Event_Action();

 private:
  friend struct ControlAccess;
  void ChangeValue(bool on);
  std::string caption_;
  bool value_ = false;
};

// Radio buttons with the same host and parent form a group: turning one on
// turns the others off. The action runs each time the button turns on, by
// a click or from code; never when it turns off or is set to its value.
class RadioButton : public Control {
 public:
  RadioButton();
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool Value() const { return value_; }
  void SetValue(bool on);

  std::function<void()> onAction;

 protected:
  virtual void Event_Action();

 private:
  friend struct ControlAccess;
  void ChangeValue(bool on);
  std::string caption_;
  bool value_ = false;
};

// Rows with texts and tags, one selected (or none, -1). Selecting a row from
// code runs onChange at once, before SetListIndex returns, unless that row
// is selected already.
class PopupMenu : public Control {
 public:
  PopupMenu();
  // One row per CR-separated part (LF and CR LF break too).
  void AddRows(const std::string& text);
  void AddRow(const std::string& text, const Variant& tag = Variant());
  void InsertRow(int index, const std::string& text, const Variant& tag = Variant());
  void RemoveRow(int index);  // OutOfBoundsException
  void RemoveAllRows();       // the selection becomes -1 without onChange
  int RowCount() const { return static_cast<int>(rows_.size()); }
  std::string RowText(int index) const;   // OutOfBoundsException
  Variant RowTag(int index) const;        // OutOfBoundsException
  void SetRowTag(int index, const Variant& tag);
  int ListIndex() const { return index_; }
  // -1 ... RowCount() - 1; OutOfBoundsException otherwise.
  void SetListIndex(int index);
  std::string Text() const;  // the selected row's text, "" when none
  // While on, the list the pop-up opens is no wider than its window: a row
  // too long for it is shown cut with "…" at its end (its text stays whole).
  bool ListWithinWindow() const { return listWithinWindow_; }
  void SetListWithinWindow(bool on);

  std::function<void()> onChange;

  // Also "Change".
  bool IsEventImplemented(const std::string& eventName) const override;

 protected:
  virtual void Event_Change();

 private:
  friend struct ControlAccess;
  void Select(int index, bool fromUser);
  struct Row {
    std::string text;
    Variant tag;
  };
  std::vector<Row> rows_;
  int index_ = -1;
  bool listWithinWindow_ = false;
};

// A plain list: rows of cells with tags, one selected row (or -1). Its
// change handler does nothing while the list is hidden, so a list can be
// filled quietly by hiding it first.
class ListBox : public Control {
 public:
  ListBox();
  int ColumnCount() const { return columns_; }
  void SetColumnCount(int count);  // at least 1
  // The column widths as a text: widths separated by commas or blanks, in
  // points or percent ("120, 30%, *"); an empty text shares the width. The
  // columns end where a vertical scroll bar begins: while one shows, the
  // last column with room is narrowed by what would lie under it.
  void SetColumnWidths(const std::string& widths);
  // The widths the columns have now (set, shared or dragged by the user), in
  // whole points separated by commas ("432,168,0"): a text SetColumnWidths
  // takes back.
  std::string ColumnWidths() const;
  bool HasHeader() const { return header_; }
  void SetHasHeader(bool on);
  void SetHeading(int column, const std::string& text);
  // Where a column's cells and heading place their text; Default (left)
  // until set. OutOfBoundsException for a column outside the list.
  TextAlignment ColumnAlignment(int column) const;
  void SetColumnAlignment(int column, TextAlignment alignment);

  // A row from cells (the first ones; missing cells are empty). A single text
  // with tabs fills one cell per tab-separated part.
  void AddRow(const std::vector<std::string>& cells);
  void AddRow(const std::string& text);
  void InsertRow(int index, const std::vector<std::string>& cells);
  void RemoveRow(int index);  // OutOfBoundsException
  void RemoveAllRows();
  int RowCount() const { return static_cast<int>(rows_.size()); }
  std::string Cell(int row, int column) const;  // OutOfBoundsException
  void SetCell(int row, int column, const std::string& text);
  Variant RowTag(int row) const;
  void SetRowTag(int row, const Variant& tag);
  Variant CellTag(int row, int column) const;
  void SetCellTag(int row, int column, const Variant& tag);
  bool CellBold(int row, int column) const;
  void SetCellBold(int row, int column, bool on);
  bool CellItalic(int row, int column) const;
  void SetCellItalic(int row, int column, bool on);

  int ListIndex() const { return index_; }
  void SetListIndex(int index);  // -1 ... RowCount() - 1; OutOfBoundsException otherwise
  // The row at a point of the list's own coordinates, -1 when none.
  int RowFromXY(int x, int y) const;
  // The row shown at the top (0 when there are none); setting it scrolls as
  // far as the rows allow.
  int ScrollPosition() const;
  void SetScrollPosition(int row);

  // Every row's height in points; 0 (the default) leaves it to the font.
  int DefaultRowHeight() const { return rowHeight_; }
  void SetDefaultRowHeight(int points);  // InvalidArgumentException when negative
  // While on, no press leaves the list without a selected row once it has
  // one (a Ctrl-press on the selected row is used up). Off by default.
  bool RequiresSelection() const { return requiresSelection_; }
  void SetRequiresSelection(bool on) { requiresSelection_ = on; }
  // The frame around the list; on by default.
  bool HasBorder() const { return border_; }
  void SetHasBorder(bool on);
  // Light grey lines under every row and right of every column; off by
  // default. Each redraws.
  bool GridLinesHorizontal() const { return gridHorizontal_; }
  void SetGridLinesHorizontal(bool on);
  bool GridLinesVertical() const { return gridVertical_; }
  void SetGridLinesVertical(bool on);
  // The horizontal scroll bar, shown while the columns are wider than the
  // list; on by default. Off: never shown, the columns are cut at the edge.
  bool HasHorizontalScrollBar() const { return horizontalBar_; }
  void SetHasHorizontalScrollBar(bool on);
  // The vertical scroll bar: shown only while the rows do not fit (the
  // default), or always, also while every row fits.
  bool VerticalScrollBarAlwaysShown() const { return verticalBarAlways_; }
  void SetVerticalScrollBarAlwaysShown(bool on);
  // Whether the user may drag a heading's edge to resize a column; on by
  // default. Off, the widths change only from code.
  bool ColumnsResizable() const { return columnsResizable_; }
  void SetColumnsResizable(bool on);

  // Sorting. The sorted column (-1, the default: none) and each column's
  // direction (kAscending, the default, or kDescending). Setting either
  // does not sort; Sort does, and so does a press on a column's heading.
  enum SortDirection : int { kDescending = -1, kAscending = 1 };
  int SortedColumn() const { return sortColumn_; }
  void SetSortedColumn(int column);  // -1 ... ColumnCount() - 1; OutOfBoundsException otherwise
  int ColumnSortDirection(int column) const;  // OutOfBoundsException
  void SetColumnSortDirection(int column, int direction);  // below 0 descending, else ascending
  // Orders the rows by the sorted column in its direction (nothing without
  // one): CompareRows decides each pair, the cells' texts without regard
  // to letter case where it does not. A stable sort; the selected row stays selected, tags, bold and
  // italic travel with their rows. Raises no Change.
  void Sort();
  // Whether a click on a heading sorts (PressHeader); off by default, so
  // that a list whose rows stand for something by their place keeps them.
  bool HeaderClickSorts() const { return headerClickSorts_; }
  void SetHeaderClickSorts(bool on);
  // What a press on a column's heading does (also without a header row):
  // HeaderPressed first, which may take the press (True: nothing more);
  // then the column becomes the sorted one, its direction reversed when it
  // was already, SortColumn, which may sort itself (True), and Sort.
  void PressHeader(int column);  // OutOfBoundsException
  // Repaints a cell, or the whole row when column is -1 (nothing for a row
  // or column outside the list).
  void InvalidateCell(int row, int column);

  std::function<void()> onChange;
  std::function<void(int row)> onDoublePressed;
  // The order of two rows (indices of the rows as they stand when the sort
  // begins) by a column: True when the hook decided, with result below 0
  // when row1 comes first in ascending order, 0 when equal, above 0 after.
  std::function<bool(int row1, int row2, int column, int& result)> onCompareRows;
  // A heading pressed, before anything changes; True takes the press.
  std::function<bool(int column)> onHeaderPressed;
  // The list is about to sort by the column (already the sorted one, in its
  // direction); True: the hook sorted, the list does not.
  std::function<bool(int column)> onSortColumn;

  // File drops: files of these types (extensions without the dot, "*" for
  // any item) and, once AcceptFolderDrop was called, folders are offered to
  // DropObject, in the order dragged; a drag holding none of them is refused.
  void AcceptFileDrop(const std::string& extension);
  void AcceptFolderDrop();
  std::function<void(const std::vector<FolderItem>& items)> onDropObject;

  // Cell hooks (see list_cells.cpp). g is the cell's area, (0, 0) its top
  // left, in points. PaintCellBackground comes for every cell shown, and
  // below the last row for the cells of rows that do not exist (row >=
  // RowCount()) down to the list's bottom; True: the hook painted it, and the
  // list paints no background there (no selection or hover colour either).
  std::function<bool(Graphics& g, int row, int column)> onPaintCellBackground;
  // For every cell of a row, before the list draws its text with g's font
  // and drawing colour (preset to the list's and the cell's) with its
  // baseline starting at (x, y); True: the hook drew it, the list draws none.
  std::function<bool(Graphics& g, int row, int column, int x, int y)> onPaintCellText;
  // A press of the mouse on a cell, (x, y) in the cell; True takes the press:
  // the row is not selected, and the drag and release stay with the press.
  std::function<bool(int row, int column, int x, int y)> onCellPressed;

 protected:
  virtual void Event_Change();
  virtual bool Event_PaintCellBackground(Graphics& g, int row, int column);
  virtual bool Event_PaintCellText(Graphics& g, int row, int column, int x, int y);
  virtual bool Event_CellPressed(int row, int column, int x, int y);
  virtual void Event_DropObject(const std::vector<FolderItem>& items);
  virtual bool Event_CompareRows(int row1, int row2, int column, int& result);
  virtual bool Event_HeaderPressed(int column);
  virtual bool Event_SortColumn(int column);

 private:
  friend struct ControlAccess;
  void EnableDrops();
  void CheckColumn(int column) const;
  void ShowSortIndicator();
  // Sizes the columns from columnWidths_ within the room the rows have.
  void FitColumns();
  std::string columnWidths_;
  bool columnWidthsSet_ = false;
  bool fittingColumns_ = false;
  std::vector<std::string> dropTypes_;
  struct CellData {
    std::string text;
    Variant tag;
    bool bold = false, italic = false;
  };
  struct Row {
    std::vector<CellData> cells;
    Variant tag;
  };
  void Select(int index, bool fromUser);
  void SyncRow(int row);
  CellData& At(int row, int column);
  const CellData& At(int row, int column) const;
  std::vector<Row> rows_;
  int columns_ = 1;
  std::vector<TextAlignment> alignments_ = std::vector<TextAlignment>(1, TextAlignment::Default);
  bool header_ = false;
  int index_ = -1;
  int rowHeight_ = 0;
  bool requiresSelection_ = false;
  bool border_ = true;
  bool gridHorizontal_ = false, gridVertical_ = false;
  bool horizontalBar_ = true, verticalBarAlways_ = false, columnsResizable_ = true;
  bool headerClickSorts_ = false;
  int sortColumn_ = -1;
  std::vector<int> directions_ = std::vector<int>(1, kAscending);
};

// A one-line text entry. TextChange follows every change of the text: typed,
// pasted or set from code (with ReportEveryKeystroke off, typing is reported
// once when the editing ends: Return or losing the focus).
//
// Masks: 9 or 0 a digit that must be given, # a digit that may be, A a
// letter or digit that must be given, a one that may be, & any character
// that must be given, C one that may be, ? a letter that must be given,
// "." the user's decimal mark, "," the user's digit grouping, : and / as
// themselves, > and < turn what follows to upper or lower case, \ makes the
// next character literal; other characters are literal. An empty mask
// admits anything. A mask limits typing and pasting alike: a character that
// does not fit the place the cursor is at is refused (a paste holding such a
// character is refused whole, leaving the field as it was), and the places left
// empty are not part of Text. So "9999" and "99999" take up to four and five
// digits and nothing else (Text "" ... "99999", no sign, mark or grouping);
// "9.9", "9.999" and "9999.9" take digits around the user's decimal mark,
// which stands fixed in the field (Text of an empty "9.9" field is the mark
// alone, "2" typed gives "2." and "24" gives "2.4").
//
// Format is a number pattern of fw::Format (format.h) for FormattedText; the
// field itself shows and keeps its text as typed.
//
// Copy, Cut and Paste go through the clipboard of fw's input-state service
// (services.h), so scripted services hold what a test copies. A paste drops
// line breaks, tabs and the other control characters first.
//
// A character limit counts characters (Unicode code points), never bytes or
// halves of one: typing into a full field changes nothing (text and caret
// stay), a paste or drop keeps as many of its whole characters as fit, and
// SetText keeps the first characters up to the limit.
class TextField : public Control {
 public:
  TextField();
  std::string Text() const;
  void SetText(const std::string& text);
  // 0 (the default): no limit.
  int MaximumCharacters() const { return maxCharacters_; }
  void SetMaximumCharacters(int count);
  const std::string& Mask() const { return mask_; }
  void SetMask(const std::string& mask);
  const std::string& Format() const { return format_; }
  void SetFormat(const std::string& pattern);
  // A text that begins with a number (after blanks: a digit, a sign or the
  // user's decimal mark) formatted by Format in the user's notation
  // (FormatLocal of ValLocal); the text itself when Format is empty or the
  // text is no number.
  std::string FormattedText() const;
  // On by default. Off: the field draws no frame and no focus highlight, a
  // bare line of text over what lies behind it (with a transparent
  // background colour).
  bool AllowFocusRing() const { return focusRing_; }
  void SetAllowFocusRing(bool on);
  bool ReportEveryKeystroke() const { return everyKeystroke_; }
  void SetReportEveryKeystroke(bool on);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool on);
  bool Password() const { return password_; }
  void SetPassword(bool on);
  TextAlignment Alignment() const { return alignment_; }
  void SetAlignment(TextAlignment alignment);
  std::optional<Color> BackgroundColor() const { return background_; }
  void SetBackgroundColor(std::optional<Color> color);
  std::string SelectedText() const;
  void SelectAll();
  // The caret, in characters from the start (0 before the first); setting
  // it clears the selection and is bounded to the text.
  int CaretPosition() const;
  void SetCaretPosition(int position);
  void Copy();
  void Cut();
  void Paste();

  std::function<void()> onTextChange;
  // True consumes the key. Return and Escape that no handler used go on to
  // the window (default and cancel buttons).
  std::function<bool(const std::string& key)> onKeyDown;

  // Also "TextChange" and "KeyDown".
  bool IsEventImplemented(const std::string& eventName) const override;

 protected:
  virtual void Event_TextChange();
  virtual bool Event_KeyDown(const std::string& key);
  void ApplyStyle() override;

 private:
  friend struct ControlAccess;
  void ReportPendingEdit();  // typing not reported yet (Return, focus lost)
  void AfterEdit(const std::string& before);  // notes the widget's text; TextChange when it changed
  std::string text_;
  std::string mask_;
  std::string format_;
  bool everyKeystroke_ = true, readOnly_ = false, password_ = false, editedSinceReport_ = false;
  bool focusRing_ = true;
  int maxCharacters_ = 0;
  TextAlignment alignment_ = TextAlignment::Default;
  std::optional<Color> background_;
};

// Maximum 0 makes the bar indeterminate (a busy indicator).
class ProgressBar : public Control {
 public:
  ProgressBar();
  int Value() const { return value_; }
  void SetValue(int value);  // kept within 0 ... Maximum when the bar is determinate
  int Maximum() const { return maximum_; }
  void SetMaximum(int maximum);  // negative values count as 0
  bool Indeterminate() const { return maximum_ == 0; }

 private:
  void Sync();
  int value_ = 0, maximum_ = 100;
};

// Its onValueChanged runs when the value changes, by the user or from code.
class Slider : public Control {
 public:
  Slider();
  int Value() const { return value_; }
  void SetValue(int value);  // clamped to Minimum ... Maximum
  int Minimum() const { return minimum_; }
  int Maximum() const { return maximum_; }
  void SetRange(int minimum, int maximum);  // InvalidArgumentException when minimum > maximum
  // The arrow keys move the thumb by LineStep, a click on the track beside
  // it (and Page Up/Down) by PageStep.
  int LineStep() const { return lineStep_; }
  void SetLineStep(int step);  // InvalidArgumentException below 1
  int PageStep() const { return pageStep_; }
  void SetPageStep(int step);  // InvalidArgumentException below 1
  std::function<void()> onValueChanged;

 protected:
  virtual void Event_ValueChanged();

 private:
  friend struct ControlAccess;
  void ChangeValue(int value);
  int value_ = 0, minimum_ = 0, maximum_ = 100, lineStep_ = 1, pageStep_ = 10;
};

// A scroll bar, horizontal or vertical. Its value runs from Minimum to
// Maximum (the position of the visible part's top or left edge); the arrows
// move it by LineStep, a click on the track by PageStep, and the thumb
// follows a drag live. ValueChanged runs on every change of the value, by
// the user or from code, never during the build.
class ScrollBar : public Control {
 public:
  explicit ScrollBar(bool horizontal = true);
  bool Horizontal() const { return horizontal_; }
  int Value() const { return value_; }
  void SetValue(int value);  // clamped to Minimum ... Maximum
  int Minimum() const { return minimum_; }
  int Maximum() const { return maximum_; }
  // The value is clamped into the new range. InvalidArgumentException when
  // minimum > maximum.
  void SetRange(int minimum, int maximum);
  void SetMinimum(int minimum) { SetRange(minimum, std::max(minimum, maximum_)); }
  void SetMaximum(int maximum) { SetRange(std::min(minimum_, maximum), maximum); }
  int LineStep() const { return lineStep_; }
  void SetLineStep(int step);  // InvalidArgumentException below 1
  int PageStep() const { return pageStep_; }
  void SetPageStep(int step);  // InvalidArgumentException below 1
  std::function<void()> onValueChanged;

 protected:
  virtual void Event_ValueChanged();

 private:
  void ChangeValue(int value);
  bool horizontal_;
  int value_ = 0, minimum_ = 0, maximum_ = 100, lineStep_ = 1, pageStep_ = 10;
};

// A filled and framed rectangle (with rounded corners when the arc sizes
// are set).
class Rectangle : public Control {
 public:
  Rectangle();
  Color FillColor() const { return fill_; }
  void SetFillColor(Color color);
  Color BorderColor() const { return border_; }
  void SetBorderColor(Color color);
  double BorderThickness() const { return thickness_; }
  void SetBorderThickness(double points);
  void SetCornerSize(double arcWidth, double arcHeight);

  // File drops as on a list box: files of these types (extensions without
  // the dot, "*" for any item) and, once AcceptFolderDrop was called,
  // folders are offered to DropObject in the order dragged; a drag holding
  // none of them is refused.
  void AcceptFileDrop(const std::string& extension);
  void AcceptFolderDrop();
  std::function<void(const std::vector<FolderItem>& items)> onDropObject;

 protected:
  virtual void Event_DropObject(const std::vector<FolderItem>& items);

 private:
  friend struct ControlAccess;
  void EnableDrops();
  std::vector<std::string> dropTypes_;
  Color fill_{255, 255, 255, 0}, border_{0, 0, 0, 0};
  double thickness_ = 1, arcWidth_ = 0, arcHeight_ = 0;
};

// A line from its start point to its end point, in host coordinates; its
// bounds are the box around the two.
class Line : public Control {
 public:
  Line();
  void SetPoints(int x1, int y1, int x2, int y2);
  int X1() const { return x1_; }
  int Y1() const { return y1_; }
  int X2() const { return x2_; }
  int Y2() const { return y2_; }
  Color LineColor() const { return color_; }
  void SetLineColor(Color color);
  double Thickness() const { return thickness_; }
  void SetThickness(double points);

 private:
  friend struct ControlAccess;
  int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  Color color_{0, 0, 0, 0};
  double thickness_ = 1;
};

// A captioned frame. Controls given it as Parent are grouped by it (radio
// buttons) and hide with it.
class GroupBox : public Control {
 public:
  GroupBox();
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

 private:
  std::string caption_;
};

// Tabs with captions over one content area, one tab selected (or none, -1,
// while there are no tabs). A control lies on a tab when the panel is its
// Parent and the tab its PanelIndex: it shows only while that tab is the
// selected one. Such controls keep their host's coordinates, as over a group
// box. Selecting a tab, by a click or from code, runs onChange (not when that
// tab is selected already); the first tab added is selected without it.
class TabPanel : public Control {
 public:
  TabPanel();
  void AppendTab(const std::string& caption);
  int TabCount() const { return static_cast<int>(captions_.size()); }
  std::string Caption(int tab) const;  // OutOfBoundsException
  void SetCaption(int tab, const std::string& caption);  // OutOfBoundsException
  int Value() const { return value_; }
  void SetValue(int tab);  // 0 ... TabCount() - 1; OutOfBoundsException otherwise
  // Removes the tab (OutOfBoundsException). The tab after it takes its
  // place; when the selected tab goes, the one now at its index (else the
  // last, else none) is selected without onChange. Controls keep their
  // PanelIndex: they lie on whichever tab has that index now.
  void RemoveTab(int tab);
  // Puts `control` (of the same host) on the tab.
  void Place(Control& control, int tab);
  // Where the tab's handle lies in the panel's coordinates, as the
  // platform's tab strip lays the captions out (OutOfBoundsException).
  Rect TabBounds(int tab) const;

  std::function<void()> onChange;
  // A look of the owner's instead of the platform's: while onPaintPanel is
  // set the panel draws nothing of its own; it is called with the panel's
  // whole area (in the panel's points), then onPaintTab (when set) for each
  // tab with its TabBounds and whether it is the selected one. Clicks on a
  // tab select it as before.
  std::function<void(Graphics& g, int width, int height)> onPaintPanel;
  std::function<void(Graphics& g, int tab, Rect bounds, bool selected)> onPaintTab;

  // Also "Change".
  bool IsEventImplemented(const std::string& eventName) const override;

 protected:
  virtual void Event_Change();
  bool ShowsChild(const Control& child) const override;

 private:
  void Select(int tab);
  std::vector<std::string> captions_;
  int value_ = -1;
};

// Pages without tabs over one area: a wizard's pages, one shown at a time
// (Value, 0 ... PageCount() - 1). A control lies on a page when the panel
// is its Parent and the page its PanelIndex; it shows only while that page
// is shown. A control whose Parent is the panel but that lies on no page
// (PanelIndex -1) shows on every page. Such controls keep their host's
// coordinates. The panel itself draws nothing. Showing another page, also
// from code, runs onChange (not when that page is shown already); the first
// page added is shown without it.
class PagePanel : public Control {
 public:
  PagePanel();
  // Adds pages at the end until there are `count` (fewer: nothing happens).
  void SetPageCount(int count);
  int PageCount() const { return pages_; }
  int Value() const { return value_; }
  void SetValue(int page);  // 0 ... PageCount() - 1; OutOfBoundsException otherwise
  // Puts `control` (of the same host) on the page; -1: on every page.
  void Place(Control& control, int page);

  std::function<void()> onChange;

  // Also "Change".
  bool IsEventImplemented(const std::string& eventName) const override;

 protected:
  virtual void Event_Change();
  bool ShowsChild(const Control& child) const override;

 private:
  int pages_ = 0;
  int value_ = -1;
};

// A control that holds controls of its own, built like a window: a subclass
// adds its controls in its constructor. Add<T> places it in a host, which
// runs the openings of its controls, then its own (at once when the host's
// window is open already); EmbedWithin does the same for a container made
// on its own.
class ContainerControl : public Control, public ControlHost {
 public:
  ContainerControl();
  ~ContainerControl() override;

  int Left() const override { return Control::Left(); }
  int Top() const override { return Control::Top(); }
  int Width() const override { return Control::Width(); }
  int Height() const override { return Control::Height(); }
  Window* TrueWindow() const override { return Control::TrueWindow(); }

  // Draws the container and its visible controls (embedded containers
  // included) into g with its top left at (x, y), wherever it lies, also
  // outside its window's content area.
  void DrawInto(Graphics& g, int x, int y);

  // Shows only the part of the container inside `area`, in its own
  // coordinates: its controls are cut at the same edges, and the mouse
  // passes through it elsewhere. An empty area shows nothing of it without
  // hiding it; nullopt, the default, shows all of it.
  void SetShownArea(std::optional<Rect> area);
  const std::optional<Rect>& ShownArea() const { return shownArea_; }

  // Its window became the active window, or stopped being it (after the
  // window's own Activate or Deactivate): raised on every container of the
  // window, shown or hidden, before the controls it holds.
  std::function<void()> onActivate, onDeactivate;

 protected:
  void Attached() override;
  virtual void Event_Activate();
  virtual void Event_Deactivate();

 private:
  friend struct ControlAccess;
  std::optional<Rect> shownArea_;
};

// Hands an independently made container to a host.
ContainerControl& EmbedWithin(std::unique_ptr<ContainerControl> container, ControlHost& host,
                              const std::string& name, int left, int top, int width, int height);

// One run of a rich label: text in a font, struck through or not. A run
// without a font is set in the text system's default font (the system font
// at its default size). A line feed in a run breaks the line.
struct TextRun {
  std::string text;
  std::optional<Font> font;
  bool strikethrough = false;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Styled text built from runs, never from markup: whatever a run holds
// ("<b>", "<img src=...>", a link) shows as its characters. Lines wrap at
// the label's width; the text starts at the top left without any margin.
class RichLabel : public Control {
 public:
  RichLabel();
  ~RichLabel() override;
  const std::vector<TextRun>& Runs() const { return runs_; }
  void SetRuns(std::vector<TextRun> runs);
  std::string Text() const;  // the runs' texts, joined
  // The height of the laid-out runs at that width, in points (0 for no text).
  double HeightForWidth(double width) const;
  // Text taller than the label scrolls: a vertical scroll bar at its right
  // edge, moved by the wheel. How far it is scrolled down, in points (0 at
  // the top, always 0 while the text fits); setting it scrolls as far as the
  // text allows.
  bool Scrolls() const;
  int ScrollPosition() const;
  void SetScrollPosition(int points);

 protected:
  void ApplyStyle() override;

 private:
  std::vector<TextRun> runs_;
};

// Shows HTML: a page file or a text.
class HTMLViewer : public Control {
 public:
  HTMLViewer();
  void LoadPage(const std::string& html);
  // The file's content (an HTML file; relative links resolve beside it).
  // IOException when it cannot be read.
  void LoadPage(const FolderItem& file);
  std::string Text() const;  // the shown page as plain text
  const std::string& Source() const { return source_; }
  // On by default: a sunken frame around the page.
  bool HasBorder() const { return border_; }
  void SetHasBorder(bool on);
  // How far the page is scrolled down, in points (0 at the top); setting
  // it scrolls as far as the page allows.
  int ScrollPosition() const;
  void SetScrollPosition(int points);

  // The viewer's own Edit commands: Copy puts the selected text on the
  // clipboard, SelectAll selects the whole page. The page is read-only, so
  // there is nothing to cut, paste or clear.
  std::string SelectedText() const;
  void Copy();
  void SelectAll();

  // A link activated: pressed on and the button released anywhere over the
  // page (a release outside it opens nothing), or chosen by the keyboard.
  // The link is its href text as written.
  std::function<void(const std::string& url)> onLinkActivated;
  // The link under the mouse whenever it changes (its href text as
  // written); "" when the mouse leaves every link or the page.
  std::function<void(const std::string& url)> onLinkHovered;

 private:
  std::string source_;
  bool border_ = true;
};

}  // namespace fw
