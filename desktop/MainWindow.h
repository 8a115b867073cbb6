// The program's single top-level window: the canvas with the toolbar and the
// status bar laid over it, the two scroll bars beside it, the menu, and the
// routing of every command and event to the engine.
//
// Its member functions live in the MainWindow*.cpp files, each opening with
// what it holds.
#pragma once

#include "desktop/Canvas.h"
#include "desktop/FramePainter.h"
#include "session/CommandIds.h"
#include "session/FileCommands.h"
#include "session/PictureCommands.h"
#include "session/StraightenCommands.h"
#include "session/TracePreview.h"
#include "session/ViewCommands.h"
#include "session/WindowSetUp.h"
#include "state/AppState.h"
#include "text/Messages.h"

#include <QMainWindow>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMenu;
class QScrollBar;
class QTranslator;
class QToolBar;

namespace tv {

class BackgroundWork;
class SettingsStore;
class StatusBar;
class TraceDialog;
class TraceWorker;
class UserInterface;

class MainWindow : public QMainWindow, private CanvasHandler, private WindowSetUpSteps {
public:
    // language is InterfaceLanguage, read from Langue before the window exists.
    MainWindow(SettingsStore& store, UserInterface& ui, int language);
    ~MainWindow() override;

    // Every command id, from the menu, an accelerator or the toolbar. An id
    // outside the command table changes nothing.
    void RunCommand(int id);
    // A file named on the command line, opened as its open command would
    // once its dialog is confirmed. Before the first paint it waits for it:
    // the picture is placed from the origin's height, which that paint sets.
    void OpenGivenFile(const std::string& path);
    // At start: the outline of a run that ended without closing, offered
    // back once the window has been painted (before a file given with it).
    void OfferRecovery();

    AppState& State() { return m_state; }
    SettingsStore& Store() { return m_store; }
    const Messenger& MessengerOf() const { return m_messenger; }
    // Asks for a repaint of the whole client area.
    void Repaint();

    // The parts tests and the dialogs reach.
    QWidget* Client() const;
    QAction* MenuAction(int id) const;
    QAction* ToolbarAction(int id) const;
    QToolBar* ToolBar() const { return m_toolbar; }
    StatusBar* Status() const { return m_status; }
    QScrollBar* HorizontalBar() const { return m_hbar; }
    QScrollBar* VerticalBar() const { return m_vbar; }
    // The trace's worker, and its dialog while it is open (nullptr otherwise).
    TraceWorker& Tracer();
    TraceDialog* OpenTraceDialog() const;
    // The straightening's worker (nullptr before the first).
    BackgroundWork* Straightener() const { return m_straightener.get(); }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // CanvasHandler
    void PaintClient(QPainter& painter) override;
    void ClientResized(QSize size) override;
    void LeftPressed(QPoint at, Qt::KeyboardModifiers modifiers) override;
    void LeftReleased(QPoint at, Qt::KeyboardModifiers modifiers) override;
    void RightPressed(QPoint at) override;
    void PointerMoved(QPoint at) override;
    void KeyPressed(QKeyEvent* event) override;
    void WheelTurned(QPoint at, QPoint angleDelta, Qt::KeyboardModifiers modifiers) override;

    // WindowSetUpSteps
    bool CreateToolbar() override;
    bool CreateStatusBar() override;
    int ReadTipsSetting() override;
    void RelabelMenu() override;
    void SetTipsCheckMark(bool checked) override;
    int ReadSoundSetting() override;

    void RunCommandOnly(const CommandInfo& command);
    void BuildMenu();
    void PlaceBars();

    // MainWindow_File.cpp
    void RunFileCommand(int id);
    // Where the open dialogs start: the last file's folder or the default folder.
    std::string OpenDialogStartFolder() const;
    void ApplyEffects(const CommandEffects& effects);
    void OpenRecentFile(int id);
    // The title and the recent files follow the state after every change.
    void ShowState();
    void ReadRecentFiles();
    void ShowRecentFiles();
    void FollowLanguageInQt();
    // After the language changed: the menu, the status bar and Qt's texts.
    void FollowLanguageChange();
    void ShowNote(const QString& note);
    void WatchSettings();
    // MainWindow_Picture.cpp
    // The picture command; with askCorners, the corners dialog is shown
    // whether or not a page is found (Straighten the page).
    void RunOpenPicture(bool askCorners = false);
    void OpenPicture(const std::string& path, bool askCorners = false);
    // The threshold dialog, then the picture opened as the choices say.
    void CutAndOpenPicture(const std::string& path, GreyImage grey);
    void ShowPictureState();
    void PutBackStateBeforePicture(StateBeforePicture before);
    // The straightening on the worker thread, then the rest of the command.
    void StartStraightening(const std::string& path, DecodedPicture decoded, const StraightenChoice& choice);
    void StraighteningProgress(double done);
    void EndStraightening();
    // While a page is straightened: says so and returns true (the commands
    // the trace refuses are refused).
    bool RefusedWhileStraightening();
    // A picture command while a page is straightened supersedes it: the
    // straightening is cancelled and true returned.
    bool SupersedesStraightening(int id);
    void CancelStraightening();
    // MainWindow_Wing.cpp
    void ExportRib();
    void WriteRibsBetween();
    // After a match: the whole outline in view, the bars' ranges following.
    void FitMatchedOutline();
    // The corners to straighten a decoded photo at: nullopt for Cancel, a
    // choice Off to open it as taken. Without askCorners the dialog opens
    // only when a page is found.
    std::optional<StraightenChoice> AskPageCorners(const DecodedPicture& decoded, bool askCorners);
    // MainWindow_Trace.cpp
    void RunTraceDialog();
    // While the trace dialog is open: says so in the status bar, brings the
    // dialog forward and returns true.
    bool RefusedDuringTrace();
    void LockForTrace(bool locked);
    void TraceChanged();
    void SearchCurve(const CurveKey& key);
    void CurveFound(FoundCurve found);
    void ShowLatestTrace();
    void TraceAccepted();
    void TraceRejected();
    void EndTrace(bool accepted);
    // A click on the canvas while the trace is open: the rib picked, or refused.
    bool PickDuringTrace(QPoint at);
    ViewArea AreaBesideTraceDialog() const;
    // MainWindow_View.cpp
    void RunViewCommand(int id);
    void ToggleBar(int id, QWidget* bar);
    void ToggleTipsSetting();
    void ApplyScrollRanges();
    void ReactToBar(QScrollBar* bar, bool horizontal, int action);
    void ReactToThumbRelease(QScrollBar* bar, bool horizontal);
    void ScrollByWheel(bool horizontal, int angleDelta);
    void MarkZoomChoice(bool toolbarToo);
    void FitPictureInView();
    // An outline opened without a picture (a project alone, a recovery):
    // brought whole into view, the bars' ranges following.
    void FitOutlineInView();
    // MainWindow_Edit.cpp
    void RunRecognition();
    void UpdateStatus(QPoint at);
    // MainWindow_Dialogs.cpp
    void RunCoordinatesListDialog();
    void RunDeformationsDialog();
    void RunPointCoordinatesDialog();
    void RunGraphicsParametersDialog();
    void RunOtherParametersDialog();
    void RunAboutBox();
    void RunStartupTip();

    SettingsStore& m_store;
    UserInterface& m_ui;
    AppState m_state;
    Messenger m_messenger{m_ui, m_state.interfaceLanguage};
    double m_ribChordMm = 200.0; // the chord last asked for a rib

    Canvas* m_canvas = nullptr;
    QScrollBar* m_hbar = nullptr;
    QScrollBar* m_vbar = nullptr;
    QToolBar* m_toolbar = nullptr;
    StatusBar* m_status = nullptr;
    std::map<int, QAction*> m_menuActions;
    std::map<int, QAction*> m_toolActions;
    FramePainter m_painter;
    // While the picture dialog is open: the cut before its thinning, shown
    // grey beneath the thinned lines.
    std::optional<ImageDib> m_inkBeneath;
    bool m_displayProblemQueued = false;
    bool m_painted = false;
    // The open trace: its session, its dialog and the search under way.
    std::optional<TracePreview> m_trace;
    TraceDialog* m_traceDialog = nullptr;
    std::unique_ptr<TraceWorker> m_tracer;
    std::optional<CurveKey> m_searchingFor;
    // The page being straightened: the picture's path while it runs.
    std::unique_ptr<BackgroundWork> m_straightener;
    std::optional<std::string> m_straighteningPath;
    int m_straightenedPercent = -1;
    QAction* m_cancelStraightening = nullptr; // Escape, while a page is straightened
    bool m_commitWhenFound = false; // OK came before the curve
    bool m_fitOnNextPreview = false;
    qint64 m_noteUntil = 0; // msecs since the epoch: part 0 keeps a note until then
    // Set by TORVELIN_MARK_PICTURE_FRAME, for the process bench.
    bool m_markPictureFrame = qEnvironmentVariableIsSet("TORVELIN_MARK_PICTURE_FRAME");
    std::optional<std::string> m_fileAfterFirstPaint;
    bool m_offerAfterFirstPaint = false;
    // The last file opened when the default folder was changed in this run.
    std::optional<std::string> m_recentWhenFolderChosen;
    QMenu* m_fileMenu = nullptr;
    QAction* m_recentAnchor = nullptr;      // the separator above Exit: the recent files go before it
    std::vector<QAction*> m_recentActions;  // their entries and the separator that opens them
    std::vector<std::string> m_shownRecent; // what the menu and the settings hold
    QTranslator* m_qtTexts = nullptr;       // Qt's own texts, while the interface is French
    int m_qtTextsLanguage = 0;
    // Parts of a wheel notch not yet used: zoom, vertical, horizontal.
    std::array<int, 3> m_wheelRemainder{};
};

} // namespace tv
