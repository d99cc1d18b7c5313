// platform/ui_model: the retained model of the programs' windows. Forms own
// controls (control arrays share a name and differ by index) and menus; the
// program writes their properties as plain fields and hangs its event
// handlers on them. A window backend (the Qt one for real windows, the test
// one for tests) shows the model and feeds the user's input back through the
// User* entry points below, so both deliver events in the same order:
//
//   focus moves   LostFocus (old) then GotFocus (new), queued like posted
//                 messages: they run when the current handler returns to the
//                 loop, at DoEvents, or before the next user input
//   mouse click   MouseDown, MouseUp, Click
//   a key         KeyDown (its code may be replaced: 0 or 16 makes a text box
//                 ignore the key), KeyPress (0 drops the character), Change,
//                 KeyUp
//   forms         Load when loaded; Resize, Activate when first shown;
//                 Unload (may cancel) when unloaded
//
// Units: every Left/Top/Width/Height is in twips (15 to a pixel); a form's
// are its outer edges on the screen, a control's are relative to its
// container's client area (the form's client area or a frame, picture box or
// toolbar). Mouse events carry the control's own scale (twips by default;
// pixels or a user scale for picture boxes). Texts are bytes in the ANSI code
// page of the language (Ui::codePage); only the backend converts them.
// Picture files are named as the programs name them (Windows paths); the
// backend maps and loads them.
//
// A form is a design registered once and loaded on first use:
//
//   Register(ui, "PtFrm", [&p](Form& f) {
//     f.borderStyle = BorderStyle::None;
//     Control& b = f.Add(Kind::CommandButton, "PtCmd", nullptr, 0);  // element 0
//     b.caption = "Point XY";
//     b.on.Click = [&p](Control& c) { StartPointCommand(p, c.index); };
//   });
//   Form& f = Load(ui, "PtFrm");   // runs the design, then f.on.Load
//   Move(ui, f, 0, 375, 1740, 3000);
//   Show(ui, f);                    // Show(ui, f, true) for a modal form
//
// Property writes are silent. The few writes that raise events as they do in
// VB (Text, Value, ListIndex, a form's size) go through SetText, SetValue,
// SetListIndex and Move.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

struct Control;
struct Form;
struct MenuItem;
struct Ui;

inline constexpr float kTwipsPerPixel = 15;

// ---- Codes the handlers receive --------------------------------------------

// Mouse buttons and modifier masks, summed as VB sums them.
inline constexpr int16_t kLeftButton = 1, kRightButton = 2, kMiddleButton = 4;
inline constexpr int16_t kShiftMask = 1, kCtrlMask = 2, kAltMask = 4;

// Windows virtual-key codes the programs test (letters and digits are their
// upper-case ASCII codes; F1..F12 are 112..123).
namespace vk {
inline constexpr int16_t kBack = 8, kTab = 9, kReturn = 13, kShift = 16, kControl = 17, kMenu = 18,
                         kPause = 19, kCapital = 20, kEscape = 27, kSpace = 32, kPrior = 33, kNext = 34,
                         kEnd = 35, kHome = 36, kLeft = 37, kUp = 38, kRight = 39, kDown = 40,
                         kInsert = 45, kDelete = 46, kNumpad0 = 96, kMultiply = 106, kAdd = 107,
                         kSubtract = 109, kDecimal = 110, kDivide = 111, kF1 = 112, kF12 = 123;
// The OEM keys of a US keyboard: ; = , - . / ` [ \ ] '
inline constexpr int16_t kOem1 = 186, kOemPlus = 187, kOemComma = 188, kOemMinus = 189,
                         kOemPeriod = 190, kOem2 = 191, kOem3 = 192, kOem4 = 219, kOem5 = 220,
                         kOem6 = 221, kOem7 = 222;
}  // namespace vk

struct MouseEvent {
  int16_t button;  // the button pressed or released; for moves, all held
  int16_t shift;   // Shift 1, Ctrl 2, Alt 4
  float x, y;      // in the control's scale; MouseMove handlers may round them
};

struct KeyEvent {
  int16_t keyCode;  // virtual-key code; a KeyDown handler may replace it
  int16_t shift;
};

// ---- Controls ----------------------------------------------------------------

enum class Kind : uint8_t {
  Label, TextBox, CommandButton, Image, CheckBox, OptionButton, Frame, PictureBox, ListBox,
  ComboBox, HScrollBar, VScrollBar, Grid, TabStrip, Toolbar, StatusBar, ProgressBar, Timer,
};

enum class Align : uint8_t { None, Top, Bottom, Left, Right };  // docking at the form's edge

// What a picture box shows while a canvas draws into it. The canvas owns it
// and raises `revision` after every change; the backend repaints when it sees
// a new revision. Pixels are 0x00RRGGBB (the top byte ignored), row 0 on top.
struct RasterView {
  int32_t width = 0, height = 0;     // pixels
  int32_t stride = 0;                // uint32_t per row, >= width
  const uint32_t* pixels = nullptr;  // width x height, owned by the canvas
  uint64_t revision = 0;
  // The pixels changed since the backend last repainted: columns damageX0
  // to damageX1 and rows damageY0 to damageY1, the ends left out; empty when
  // damageX1 <= damageX0. The canvas widens it with each call; the backend
  // repaints that part only and empties it.
  mutable int32_t damageX0 = 0, damageY0 = 0, damageX1 = 0, damageY1 = 0;
  // The same damage as a short list of rectangles within that box (thin
  // strips along a long line, the four sides of a frame), for a backend
  // that repaints a region: the box of a rubber band from a corner to the
  // cursor is most of the screen, its strips a few thousand pixels. More
  // than kMaxDamageStrips, or a change of the whole raster, leaves the list
  // empty (damageStripCount 0): the box stands. The backend empties both.
  struct DamageStrip {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the ends left out, as the box's
  };
  static constexpr int32_t kMaxDamageStrips = 160;
  mutable int32_t damageStripCount = 0;
  mutable bool damageStripsFull = false;  // the list gave up until the backend empties it
  mutable DamageStrip damageStrips[kMaxDamageStrips];
};

// A picture box's coordinate system (ScaleMode, ScaleLeft ... ScaleHeight).
struct Scale {
  enum Mode : uint8_t { User = 0, Twips = 1, Pixels = 3 } mode = Twips;
  float left = 0, top = 0;     // user scale: the client's top-left corner
  float width = 0, height = 0; // user scale: the client's extent (negative = axis flipped)
};

// Flex grid: a matrix of cell texts, the fixed rows and columns included.
// cells always holds rows x cols texts, also for a grid made on its own.
struct Grid {
  int32_t rows = 2, cols = 2;
  int32_t fixedRows = 1, fixedCols = 1;
  int32_t row = 1, col = 1;   // the current cell
  int32_t leftCol = 1;        // the first scrollable column shown
  int16_t scrollBars = 3;     // 0 none, 1 horizontal, 2 vertical, 3 both
  // The other corner of a block the user selected from the current cell;
  // -1: no block (the selection is the current cell). A click collapses it.
  int32_t selRow = -1, selCol = -1;
  bool redraw = true;         // false while filling: the backend waits
  std::vector<float> colWidth;  // twips per column, 0 = backend default
  std::vector<std::string> cells = std::vector<std::string>(4);  // rows x cols, row by row
  uint64_t revision = 0;      // raised by every change through the functions

  const std::string& TextMatrix(int32_t r, int32_t c) const;  // error 381 outside the grid
  void SetTextMatrix(int32_t r, int32_t c, std::string text);
  void Resize(int32_t newRows, int32_t newCols);  // keeps the texts that still fit
};

// A toolbar button. Styles as the common-controls toolbar knows them.
struct ToolButton {
  enum Style : uint8_t { Plain, Check, Group, Separator, Placeholder, DropDown } style = Plain;
  int16_t value = 0;          // 1 pressed
  bool enabled = true, visible = true;
  int16_t image = 0;          // index into the toolbar's imageList, from 1; 0 none
  std::string toolTip{};
  std::string caption{};        // text beside the picture, mostly empty
  float width = 0;            // placeholders and separators: twips (0 = default)
  struct MenuEntry {
    std::string text{};
    bool visible = true, enabled = true;
    bool operator==(const MenuEntry&) const = default;
  };
  std::vector<MenuEntry> menu{};  // drop-down buttons
  bool operator==(const ToolButton&) const = default;
};

struct StatusPanel {
  std::string text{};
  std::string picture{};        // picture file, empty for none
  float width = 1440;         // twips
  std::string toolTip{};
  bool visible = true;
  bool operator==(const StatusPanel&) const = default;
};

struct Tab {
  std::string caption, toolTip;
  bool operator==(const Tab&) const = default;
};

struct ControlHandlers {  // unset handlers are skipped
  std::function<void(Control&)> Click, DblClick, Change, Scroll, GotFocus, LostFocus, Timer, Resize;
  std::function<void(Control&, MouseEvent&)> MouseDown, MouseMove, MouseUp;
  std::function<void(Control&, KeyEvent&)> KeyDown, KeyUp;
  std::function<void(Control&, int16_t& keyAscii)> KeyPress;
  std::function<void(Control&, int16_t button)> ButtonClick;  // toolbar, buttons from 1
  std::function<void(Control&, int16_t button, int16_t entry)> ButtonMenuClick;  // entries from 1
  std::function<void(Control&, int16_t panel)> PanelClick;    // status bar, panels from 1
  std::function<void(Control&)> DropDown;  // combo box: its list is about to drop down
};

// One control. Kind-specific fields are ignored by the other kinds.
struct Control {
  Kind kind;
  std::string name;
  int16_t index = -1;          // element of a control array, -1 for a single control
  Form* form = nullptr;        // owner
  Control* container = nullptr;  // null: the form's client area
  uint64_t id = 0;             // unique for the run, for backends' bookkeeping

  float left = 0, top = 0, width = 1215, height = 375;  // twips
  bool visible = true, enabled = true;
  bool tabStop = true;
  std::string caption;         // label, buttons, frames
  std::string text;            // text and combo boxes
  std::string toolTip;
  std::string picture;         // picture file: picture box, image, graphical button
  std::string mouseIcon;       // cursor picture file, empty = standard
  int32_t backColor = -1;      // VB colour &H00BBGGRR, -1 = the backend's default
  int32_t foreColor = -1;
  std::string fontName;        // empty = the backend's default
  float fontSize = 0;          // points, 0 = default
  int16_t alignment = 0;       // text: 0 left, 1 right, 2 centre
  int16_t borderStyle = 0;     // picture and text boxes: 0 none, 1 fixed single
  Align align = Align::None;   // set through SetAlign
  uint32_t dockOrder = 0;      // order of docking, from the edge inwards

  // Check (0, 1, 2 grey), option (0, 1), scroll bar and progress bar.
  int32_t value = 0, min = 0, max = 100;
  int32_t smallChange = 1, largeChange = 10;
  bool scrolling = false;      // scroll bar: the user is dragging its thumb

  // Text box.
  int32_t selStart = 0, selLength = 0;  // caret and selection, bytes
  int32_t maxLength = 0;       // 0 = unlimited
  bool multiLine = false, locked = false;

  // List and combo box.
  std::vector<std::string> items;
  std::vector<int32_t> itemData;  // parallel to items
  int32_t listIndex = -1;
  int16_t comboStyle = 0;      // 0 drop-down combo (editable), 2 drop-down list

  // Picture box.
  const RasterView* raster = nullptr;  // a canvas shown instead of `picture`
  Scale scale;

  Grid grid;
  std::vector<Tab> tabs;
  int16_t selectedTab = 1;     // from 1
  std::vector<ToolButton> buttons;      // toolbar, index from 1 in the handlers
  std::vector<std::string> imageList;   // toolbar picture files, from 1
  float buttonWidth = 345, buttonHeight = 330;  // twips
  std::vector<StatusPanel> panels;      // status bar
  int32_t interval = 0;        // timer, milliseconds; 0 = stopped

  ControlHandlers on;

  ToolButton& Button(int16_t i);   // from 1; error 35600 outside
  StatusPanel& Panel(int16_t i);   // from 1; error 35600 outside
};

// ---- Menus and forms ---------------------------------------------------------

struct MenuItem {
  std::string name;
  int16_t index = -1;          // menu control array element, -1 for none
  std::string caption;         // "-" is a separator; "&" marks the access key
  bool visible = true, enabled = true, checked = false;
  std::vector<std::unique_ptr<MenuItem>> items;  // a sub-menu when not empty
  std::function<void(MenuItem&)> Click;
  Form* form = nullptr;
  uint64_t id = 0;

  MenuItem& Add(std::string name, std::string caption, int16_t index = -1);
};

enum class WindowState : uint8_t { Normal = 0, Minimized = 1, Maximized = 2 };

// Border styles as VB numbers them; the tool-window styles have a small caption.
enum class BorderStyle : uint8_t {
  None = 0, FixedSingle = 1, Sizable = 2, FixedDialog = 3, FixedToolWindow = 4, SizableToolWindow = 5,
};

// Where a form stands when it is first shown (VB's StartUpPosition).
// Automatic places a form that nothing has moved from (0, 0): centred over
// the main window (the first form loaded), or on the screen for the main
// window itself. The two centred kinds place it whatever it holds.
enum class StartUp : uint8_t { Manual = 0, CenterOwner = 1, CenterScreen = 2, Automatic = 3 };

struct FormHandlers {
  std::function<void(Form&)> Load, Activate, Deactivate, Resize;
  std::function<void(Form&)> Click;  // a click on the client area where no control stands
  std::function<void(Form&, int16_t& cancel)> Unload;  // cancel != 0 keeps the form
};

struct Form {
  std::string name;
  Ui* ui = nullptr;
  uint64_t id = 0;
  std::string caption;
  std::string icon;            // picture file
  float left = 0, top = 0, width = 4800, height = 3600;  // outer, twips
  WindowState windowState = WindowState::Normal;
  BorderStyle borderStyle = BorderStyle::Sizable;
  bool visible = false;
  bool topmost = false;        // kept above the program's other windows
  // Shown without taking the keys from the window that has them (a window
  // of buttons beside the command line, whose steps the keys answer); a
  // click on one of its boxes or buttons, which take no typing, that leaves
  // the keys with that control ends as a click on the form itself (its
  // Click says where the keys go).
  bool leavesKeys = false;
  bool pagesItself = false;    // its own scroll bar pages its controls: it keeps the size it is given
  StartUp startUp = StartUp::Automatic;
  bool shownOnce = false;      // Resize and Activate of the first showing have run
  Control* host = nullptr;     // shown as a panel inside this control, not as a window
  int32_t backColor = -1;
  std::vector<std::unique_ptr<Control>> controls;  // in z-order, bottom first
  std::vector<std::unique_ptr<MenuItem>> menus;    // the menu bar
  FormHandlers on;

  Control& Add(Kind kind, std::string name, Control* container = nullptr, int16_t index = -1);
  Control* Find(std::string_view name, int16_t index = -1);
  Control& Get(std::string_view name, int16_t index = -1);  // error 340 when missing
  MenuItem& AddMenu(std::string name, std::string caption, int16_t index = -1);
  MenuItem* FindMenu(std::string_view name, int16_t index = -1);
  MenuItem& Menu(std::string_view name, int16_t index = -1);  // error 340 when missing
};

// ---- The window system ----------------------------------------------------------

// Non-client sizes of a form's window, in pixels.
struct FrameMetrics {
  int32_t border = 0;    // one side
  int32_t caption = 0;   // title bar
  int32_t menuBar = 0;   // 0 without visible menus
};

// What a window system does for the model.
struct Backend {
  virtual ~Backend() = default;
  // Shows the form; with `modal` returns only when it is hidden or unloaded.
  virtual void Show(Form& form, bool modal) = 0;
  virtual void Hide(Form& form) = 0;
  // The form is unloaded: drop everything that shows it (it is destroyed later).
  virtual void Destroy(Form& form) = 0;
  // Processes the window system's pending events (the inner part of DoEvents).
  virtual void PumpEvents() = 0;
  // Makes the screen show the model as it is now.
  virtual void Refresh() = 0;
  virtual FrameMetrics Frame(const Form& form) = 0;
  // The outer width the screen gives the form, twips: a window system may
  // widen a window past its model's width (to show its title whole).
  virtual float ShownWidth(const Form& form) { return form.width; }
  virtual void ScreenSize(int32_t& widthPx, int32_t& heightPx) = 0;
  // The screen's physical width of one pixel, millimetres; 0 when the
  // window system does not know it (life size is then not offered).
  virtual double PixelWidthMm() = 0;
  // Ends the message loop with this exit code once the running handlers return.
  virtual void Quit(int code) = 0;
  // Tells the user of an error no handler caught, when the program has set
  // no handler of its own for them (Ui::onUncaught). Backends show a box;
  // this one writes the description to standard error.
  virtual void ShowUncaught(std::string_view description);
};

// Called with the description of an error that escaped an event handler;
// the loop goes on with the next event.
using UncaughtHandler = void (*)(void* context, std::string_view description);
// Sees every key pressed in any window of the program before the control
// holding the focus does, as a form's KeyPreview does for its own controls;
// a code replaced by 0 reaches no control.
using KeyPreviewHandler = void (*)(void* context, int16_t& keyCode, int16_t shift);

using FormDesign = std::function<void(Form&)>;  // creates the form's controls and handlers

struct Ui {
  explicit Ui(Backend& b) : backend(b) {}
  Ui(const Ui&) = delete;
  Ui& operator=(const Ui&) = delete;
  ~Ui();

  Backend& backend;
  int32_t codePage = 1252;     // of every text in the model: 1252, or 950 (Big5)
  std::map<std::string, FormDesign, std::less<>> designs;  // by form name
  std::vector<std::unique_ptr<Form>> forms;  // loaded, in load order
  Control* focus = nullptr;    // the control holding the keyboard focus
  Form* active = nullptr;      // the active window
  std::vector<Form*> modal;    // modal forms being shown, innermost last
  // What the program does with an error a handler of the user's input lets
  // escape; unset, the backend's ShowUncaught tells of it.
  UncaughtHandler onUncaught = nullptr;
  void* onUncaughtContext = nullptr;
  KeyPreviewHandler onKeyPreview = nullptr;
  void* onKeyPreviewContext = nullptr;

  // Internal bookkeeping of event delivery.
  struct Pending {
    enum What : uint8_t { LostFocus, GotFocus, Deactivate, Activate } what;
    Control* control;  // focus events
    Form* form;        // activation events
  };
  std::deque<Pending> pending;   // queued focus and activation events
  std::vector<std::pair<uint64_t, int>> running;  // handlers on the stack: (id, event)
  std::vector<std::unique_ptr<Form>> unloaded;    // kept until no handler runs
  std::vector<std::unique_ptr<Control>> unloadedControls;
  std::vector<uint64_t> resizeAgain;  // forms whose Resize was raised while it ran
  int32_t depth = 0;             // handlers on the stack
  int32_t loopDepth = 0;         // depth at which the innermost event loop runs
  bool delivering = false;       // DeliverPending is running
  uint64_t nextId = 1;
  uint32_t nextDock = 1;
};

// ---- What the program calls -----------------------------------------------

// Registers the design of a form; Load uses it.
void Register(Ui& ui, std::string name, FormDesign design);
Form* FindForm(Ui& ui, std::string_view name);  // loaded forms only
// Loads the form when it is not loaded (design, then its Load handler) and
// returns it, as a VB reference to a form does.
Form& Load(Ui& ui, std::string_view name);
// Shows the form; `modal` returns when it is hidden or unloaded. The first
// showing raises Resize and Activate.
void Show(Ui& ui, Form& form, bool modal = false);
void Hide(Ui& ui, Form& form);
// Runs the Unload handler; unless it cancels, hides and unloads the form and
// returns true. The Form stays valid until the current handlers return, but
// FindForm no longer finds it and a later Load makes a fresh one.
bool Unload(Ui& ui, Form& form);
// Loads element `index` of a control array as a copy of its lowest element
// (handlers included), hidden, as VB's Load statement does; error 360 when it
// is loaded already, 340 when the array does not exist.
Control& LoadElement(Form& form, std::string_view name, int16_t index);
void UnloadElement(Ui& ui, Control& control);

// Moves and sizes a form (outer twips); a change of size raises Resize.
void Move(Ui& ui, Form& form, float left, float top, float width, float height);
void SetWindowState(Ui& ui, Form& form, WindowState state);
// Moves and sizes a control; a picture box raises Resize when its size changes.
void Move(Ui& ui, Control& control, float left, float top, float width, float height);
// Docks a control at an edge of its form; a later dock lies inside the earlier.
void SetAlign(Form& form, Control& control, Align align);
// Places the docked controls of the form on its client area.
void LayoutDocked(Ui& ui, Form& form);
// The client area of a form (ScaleWidth, ScaleHeight in twips).
float ClientWidth(Ui& ui, const Form& form);
// The outer width of the form as the screen shows it (twips).
float ShownWidth(Ui& ui, const Form& form);
float ClientHeight(Ui& ui, const Form& form);
// Places the controls of a container (null: the form's client area) that
// still stand at (0, 0), in the order they were added, one under the other
// at `margin` from the left and `gap` apart, starting at `top`; for forms
// whose contents have no positions of their own. Docked controls and timers
// are left alone. Returns the bottom edge of the last one placed (or `top`).
float StackUnplaced(Form& form, Control* container, float top = 90, float margin = 90, float gap = 45);

// Where the client area of a control starts on the screen (twips): a form
// hosted in it places itself by screen positions minus these.
void ScreenOrigin(Ui& ui, const Control& control, float& x, float& y);
// ZOrder 0 brings a control to the front of its container, 1 sends it back.
void ZOrder(Control& control, int16_t position);

// Moves the keyboard focus (GotFocus/LostFocus are queued); error 5 when the
// control is hidden, disabled or on a hidden form.
void SetFocus(Ui& ui, Control& control);
// Text and combo boxes: sets Text, caret to 0, raises Change when it differs.
void SetText(Ui& ui, Control& control, std::string text);
// Check and option buttons raise Click, scroll bars Change when the value
// changes; a value out of range is error 380. An option button set to 1
// clears the others of its container.
void SetValue(Ui& ui, Control& control, int32_t value);
// List and combo boxes: -1 to count-1, else error 380; raises Click on a change.
void SetListIndex(Ui& ui, Control& control, int32_t index);
void AddItem(Control& list, std::string text, int32_t index = -1);  // -1 appends
void RemoveItem(Control& list, int32_t index);  // error 5 outside the list
void ClearList(Control& list);
// Sets the user scale of a picture box: (x1, y1) its top-left, (x2, y2) its bottom-right.
void SetScale(Ui& ui, Control& picture, float x1, float y1, float x2, float y2);
// The client size of a control in pixels (a border takes its pixels off).
void ClientPixels(const Control& control, int32_t& widthPx, int32_t& heightPx);
// Pixel (xPx, yPx) of a control's client area in the control's scale, as its
// mouse events carry it: twips, pixels or a picture box's user scale.
void PixelsToScale(const Control& control, float xPx, float yPx, float& x, float& y);
// A toolbar button's left edge and width in twips from the toolbar's left.
void ButtonSpan(const Control& toolbar, int16_t button, float& left, float& width);

// Makes the screen show the model now (a control's or form's Refresh).
void Refresh(Ui& ui);
// Lets pending events run (DoEvents): queued focus events, then the window
// system's. A handler that is running is not entered again meanwhile.
void DoEvents(Ui& ui);
// Delivers the queued focus and activation events (the loop does this after
// every handler).
void DeliverPending(Ui& ui);

// ---- What backends call for the user's input ------------------------------
// Each first delivers queued events. Input to a hidden or disabled control,
// or outside the innermost modal form, is ignored. An error (vb::Error or
// any std::exception) a handler lets escape goes to Ui::onUncaught and the
// call returns as if the handler had ended.

enum class MouseAction : uint8_t { Down, Move, Up };
// Mouse at pixel (xPx, yPx) of the control's client area.
void UserMouse(Ui& ui, Control& c, MouseAction action, int16_t button, int16_t shift, float xPx,
               float yPx);
// The kind's click: a check box toggles, an option button is set, then Click.
void UserClick(Ui& ui, Control& c);
void UserDblClick(Ui& ui, Control& c);
// Returns the key code as the KeyDown handler left it.
int16_t UserKeyDown(Ui& ui, Control& c, int16_t keyCode, int16_t shift);
// Returns the character as the KeyPress handler left it (0: dropped).
int16_t UserKeyPress(Ui& ui, Control& c, int16_t keyAscii);
void UserKeyUp(Ui& ui, Control& c, int16_t keyCode, int16_t shift);
// The user has edited a text or combo box: Text and caret take the values, Change follows.
void UserEdit(Ui& ui, Control& c, std::string text, int32_t selStart);
void UserCaret(Ui& ui, Control& c, int32_t selStart, int32_t selLength);
void UserSelect(Ui& ui, Control& c, int32_t listIndex);     // list and combo boxes
void UserDropDown(Ui& ui, Control& c);                      // a combo box's list opens
void UserScroll(Ui& ui, Control& c, int32_t value, bool dragging);  // Scroll while dragging, else Change
void UserGridCell(Ui& ui, Control& c, int32_t row, int32_t col);    // current cell, then Click
void UserGridBlock(Ui& ui, Control& c, int32_t selRow, int32_t selCol);  // drags a block from the current cell
void UserTab(Ui& ui, Control& c, int16_t tab);
void UserToolButton(Ui& ui, Control& c, int16_t button);    // check/group state, then ButtonClick
void UserToolMenu(Ui& ui, Control& c, int16_t button, int16_t entry);
void UserPanel(Ui& ui, Control& c, int16_t panel);
void UserTimer(Ui& ui, Control& c);
void UserMenu(Ui& ui, MenuItem& item);
void UserFocus(Ui& ui, Control& c);
void UserActivate(Ui& ui, Form& form);
// A click on the form's client area where no control stands: Click.
void UserFormClick(Ui& ui, Form& form);
// The user has moved or sized the window (outer twips); Resize on a new size.
void UserMoved(Ui& ui, Form& form, float left, float top, float width, float height);
// The window system's frame of the form changed (its caption and borders
// became known once it was shown): the client area has another size, so
// the docked controls are laid again and Resize follows.
void UserFrameChanged(Ui& ui, Form& form);
// The user closes the window: Unload unless its handler cancels.
bool UserClose(Ui& ui, Form& form);

// Default editing of a text box for a key the handlers let through (caret
// keys, Backspace, Delete) and for a typed character; the test backend and
// any backend without native text boxes use it.
void EditKey(Ui& ui, Control& c, int16_t keyCode);
void EditChar(Ui& ui, Control& c, char ch);

}  // namespace platform::ui
