// Creation of the main window, its events, its menu and its bars.
#include "desktop/MainWindow.h"

#include "core/UndoJournal.h"
#include "desktop/StatusBar.h"
#include "desktop/picture/TraceWorker.h"
#include "desktop/resources/Artwork.h"
#include "session/ClosingQuestion.h"
#include "session/CommandIds.h"
#include "session/StatusBarTexts.h"
#include "settings/SettingsStore.h"
#include "text/MenuTexts.h"
#include "text/StringTable.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace tv {

namespace {

QString FromUtf8(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The toolbar's entries: image k of the strip and its command, or a
// separator (image -1).
struct ToolbarEntry {
    int image;
    int id;
};
constexpr ToolbarEntry ToolbarEntries[] = {
    {0, CmdOpenImage},      {1, CmdOpenWng},       {2, CmdOpenKelmora},      {3, CmdOpenDxf},
    {4, CmdCloseImage},     {5, CmdQuit},          {6, CmdExportDat},        {7, CmdCoordinatesList},
    {8, CmdResetCoordinates}, {-1, 0},
    {23, CmdZoomSixteenth}, {22, CmdZoomEighth},   {21, CmdZoomQuarter},     {9, CmdZoomHalf},
    {10, CmdZoomOne},       {11, CmdZoomTwo},      {12, CmdZoomFour},        {-1, 0},
    {13, CmdDeformations},  {14, CmdCentreDrawing}, {-1, 0},
    {15, CmdGridNone},      {16, CmdGrid20},       {17, CmdGrid50},          {18, CmdGrid100}, {-1, 0},
    {19, CmdRecognition},   {24, CmdTraceOutline}, {20, CmdUndo},
};

// The items whose check mark the program sets.
bool HasCheckMark(int id)
{
    return IsZoomCommand(id) || IsGridCommand(id) || id == CmdToggleToolbar || id == CmdToggleStatusBar
           || id == CmdToggleTips;
}

class MenuBarLabels : public MenuLabelTarget {
public:
    MenuBarLabels(QMenuBar& bar, const std::map<int, QAction*>& items) : m_bar(bar), m_items(items) {}
    bool SetLabel(int item, bool byPosition, const std::string& text) override
    {
        QAction* action = nullptr;
        if (byPosition) {
            const QList<QAction*> top = m_bar.actions();
            if (item >= 0 && item < top.size())
                action = top[item];
        } else if (const auto it = m_items.find(item); it != m_items.end()) {
            action = it->second;
        }
        if (!action)
            return false;
        action->setText(FromUtf8(text));
        return true;
    }

private:
    QMenuBar& m_bar;
    const std::map<int, QAction*>& m_items;
};

} // namespace

MainWindow::MainWindow(SettingsStore& store, UserInterface& ui, int language)
    : m_store(store), m_ui(ui), m_tracer(std::make_unique<TraceWorker>())
{
    m_state.interfaceLanguage = language;
    setWindowTitle(FromUtf8(*LoadStringEntry(StringProgramName)));
    setWindowIcon(ProgramIcon());

    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    m_canvas = new Canvas(*this, central);
    m_hbar = new QScrollBar(Qt::Horizontal, central);
    m_vbar = new QScrollBar(Qt::Vertical, central);
    for (QScrollBar* bar : {m_hbar, m_vbar}) {
        bar->setFocusPolicy(Qt::NoFocus);
        bar->installEventFilter(this); // the wheel over a bar moves the view, not only its thumb
    }
    grid->addWidget(m_canvas, 0, 0);
    grid->addWidget(m_vbar, 0, 1);
    grid->addWidget(m_hbar, 1, 0);
    setCentralWidget(central);
    connect(m_hbar, &QScrollBar::actionTriggered, this, [this](int a) { ReactToBar(m_hbar, true, a); });
    connect(m_vbar, &QScrollBar::actionTriggered, this, [this](int a) { ReactToBar(m_vbar, false, a); });
    connect(m_hbar, &QScrollBar::sliderReleased, this, [this] { ReactToThumbRelease(m_hbar, true); });
    connect(m_vbar, &QScrollBar::sliderReleased, this, [this] { ReactToThumbRelease(m_vbar, false); });

    BuildMenu();
    setAcceptDrops(true);

    // The creation steps, in order: the origin (10, -1) and the view choices
    // start as the state does, then the cursor, the snapshots of an earlier
    // run, and the set-up of the bars, tips, labels and sound.
    m_canvas->setCursor(DrawingCursor());
    DeleteSnapshots(m_state.doc.journal);
    RunWindowSetUp(m_state, m_messenger, *this);
    ReadRecentFiles();
    ShowState();
    WatchSettings();

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        resize(std::min(1100, avail.width() * 9 / 10), std::min(800, avail.height() * 9 / 10));
    }
    m_canvas->setFocus();
}

MainWindow::~MainWindow()
{
    m_store.SetTroubleListener(nullptr);
    if (m_qtTexts)
        QCoreApplication::removeTranslator(m_qtTexts);
}

void MainWindow::WatchSettings()
{
    // A trouble with the settings file is said once, in the status bar: it
    // asks nothing of the user, and the change is kept all the same.
    m_store.SetTroubleListener([this](SettingsTrouble trouble) {
        ShowNote(FromUtf8(SettingsTroubleStatusText(m_state.interfaceLanguage, trouble)));
    });
    // A change that another program's lock kept back goes to the file at the
    // next chance: one try a second, never waiting for the lock.
    auto* retry = new QTimer(this);
    connect(retry, &QTimer::timeout, this, [this] {
        if (m_store.HasPending())
            m_store.WritePending();
    });
    retry->start(1000);
}

QWidget* MainWindow::Client() const
{
    return m_canvas;
}

QAction* MainWindow::MenuAction(int id) const
{
    const auto it = m_menuActions.find(id);
    return it == m_menuActions.end() ? nullptr : it->second;
}

QAction* MainWindow::ToolbarAction(int id) const
{
    const auto it = m_toolActions.find(id);
    return it == m_toolActions.end() ? nullptr : it->second;
}

void MainWindow::Repaint()
{
    m_canvas->update();
}

void MainWindow::BuildMenu()
{
    QMenu* popup = nullptr;
    QAction* separator = nullptr;
    for (const MenuRow& row : MenuTemplate()) {
        switch (row.kind) {
        case MenuRowKind::Popup: popup = menuBar()->addMenu(FromUtf8(row.templateLabel)); continue;
        case MenuRowKind::Separator:
            if (popup)
                separator = popup->addSeparator();
            continue;
        case MenuRowKind::Item:
        case MenuRowKind::TopCommand: break;
        }
        QAction* action = row.kind == MenuRowKind::TopCommand || !popup
                              ? menuBar()->addAction(FromUtf8(row.templateLabel))
                              : popup->addAction(FromUtf8(row.templateLabel));
        const int id = row.id;
        if (HasCheckMark(id)) {
            action->setCheckable(true);
            action->setChecked(row.checked);
        }
        if (const std::optional<CommandInfo> info = FindCommand(id); info && !info->shortcut.empty()) {
            // Accelerators belong to the menu actions only: the same shortcut
            // on a toolbar action too would be ambiguous and fire neither.
            // The key as a code: parsing "Ctrl+O" would load the translations of key names.
            const int key = Qt::Key_A + (info->shortcut.back() - 'A');
            const Qt::KeyboardModifiers modifiers =
                info->shortcut.starts_with("Shift+") ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier;
            action->setShortcut(QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key))));
            action->setShortcutContext(Qt::WindowShortcut);
            addAction(action); // works while the window is active, menu shown or not
        }
        connect(action, &QAction::triggered, this, [this, action, id](bool checked) {
            // A checkable action flips its mark before it reports; the commands
            // read the mark as it was, and set it themselves.
            if (action->isCheckable())
                action->setChecked(!checked);
            RunCommand(id);
        });
        m_menuActions[id] = action;
        if (id == CmdQuit) {
            m_fileMenu = popup;
            m_recentAnchor = separator;
        }
    }
}

bool MainWindow::CreateToolbar()
{
    m_toolbar = new QToolBar(m_canvas);
    m_toolbar->setAttribute(Qt::WA_NoMousePropagation);
    m_toolbar->setIconSize(QSize(ToolbarImageSize, ToolbarImageSize));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setAutoFillBackground(true);
    m_toolbar->setCursor(Qt::ArrowCursor);
    auto* zoomGroup = new QActionGroup(m_toolbar);
    auto* gridGroup = new QActionGroup(m_toolbar);
    for (const ToolbarEntry& entry : ToolbarEntries) {
        if (entry.image < 0) {
            m_toolbar->addSeparator();
            continue;
        }
        auto* action = new QAction(ToolbarIcon(entry.image), QString(), m_toolbar);
        const int id = entry.id;
        // The check groups press their own buttons; they are not told of
        // choices made from the menu.
        if (IsZoomCommand(id) || IsGridCommand(id)) {
            action->setCheckable(true);
            action->setChecked(id == CmdZoomOne || id == CmdGridNone);
            (IsZoomCommand(id) ? zoomGroup : gridGroup)->addAction(action);
        }
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        m_toolbar->addAction(action);
        if (QWidget* button = m_toolbar->widgetForAction(action)) {
            button->setFocusPolicy(Qt::NoFocus);
            button->setProperty("torvelinCommand", id);
            button->installEventFilter(this);
        }
        m_toolActions[id] = action;
    }
    return true;
}

bool MainWindow::CreateStatusBar()
{
    m_status = new StatusBar(m_canvas);
    return true;
}

int MainWindow::ReadTipsSetting()
{
    return ReadSettingNumber(m_store, SettingTips);
}

void MainWindow::RelabelMenu()
{
    MenuBarLabels labels(*menuBar(), m_menuActions);
    tv::RelabelMenu(labels, m_ui, m_state.interfaceLanguage);
}

void MainWindow::FollowLanguageChange()
{
    // The template's labels first: a row one language leaves alone keeps
    // what the other gave it otherwise. The menu then reads as after a start
    // in the new language; the tooltips follow at their next request.
    MenuBarLabels labels(*menuBar(), m_menuActions);
    for (const MenuRow& row : MenuTemplate()) {
        if (row.kind == MenuRowKind::Separator)
            continue;
        const bool byPosition = row.kind != MenuRowKind::Item;
        labels.SetLabel(byPosition ? row.position : row.id, byPosition, std::string(row.templateLabel));
    }
    tv::RelabelMenu(labels, m_ui, m_state.interfaceLanguage);
    if (m_status)
        m_status->SetPartText(0, QString()); // a tooltip's text in the old language
    FollowLanguageInQt();
}

void MainWindow::SetTipsCheckMark(bool checked)
{
    if (QAction* tips = MenuAction(CmdToggleTips))
        tips->setChecked(checked);
}

int MainWindow::ReadSoundSetting()
{
    return ReadSettingNumber(m_store, SettingSonRead);
}

void MainWindow::PlaceBars()
{
    const int w = m_canvas->width();
    if (m_toolbar)
        m_toolbar->setGeometry(0, 0, w, m_toolbar->sizeHint().height());
    if (m_status) {
        const int h = m_status->height();
        m_status->setGeometry(0, m_canvas->height() - h, w, h);
        m_status->SetPartEdges(StatusPartEdges(m_state.client.width));
    }
}

void MainWindow::ClientResized(QSize size)
{
    const auto to16 = [](int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); };
    m_state.client = {to16(size.width()), to16(size.height())};
    RefreshScrollRanges(m_state);
    ApplyScrollRanges();
    PlaceBars();
}

bool MainWindow::event(QEvent* event)
{
    // Not over a modal box (the recovery offer): the window is activated
    // again when the box closes.
    if (event->type() == QEvent::WindowActivate && m_state.startupTipsFlag != 0 && !QApplication::activeModalWidget()) {
        m_state.startupTipsFlag = 0; // once per run
        RunStartupTip();
        SetTipsCheckMark(ReadSettingNumber(m_store, SettingTips) != 0);
    }
    return QMainWindow::event(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && (watched == m_hbar || watched == m_vbar)) {
        const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
        ScrollByWheel(watched == m_hbar, delta.y() != 0 ? delta.y() : delta.x());
        return true;
    }
    if (event->type() == QEvent::ToolTip) {
        const QVariant id = watched->property("torvelinCommand");
        if (id.isValid()) {
            // The text follows the language of the moment.
            const std::optional<std::string> text = TooltipText(m_state.interfaceLanguage, id.toInt());
            if (text) {
                const auto* help = static_cast<QHelpEvent*>(event);
                QToolTip::showText(help->globalPos(), FromUtf8(*text), static_cast<QWidget*>(watched));
                if (m_status)
                    m_status->SetPartText(0, FromUtf8(*text));
            }
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // An open trace is cancelled first: its search stops, the outline it
    // showed goes back, and the question is about the work itself.
    TraceRejected();
    if (!ConfirmClose(m_state, m_messenger)) {
        event->ignore(); // the outline was not saved: the program stays
        return;
    }
    // Only a window that really closes gives up its Undo history.
    DeleteSnapshots(m_state.doc.journal);
    event->accept();
}

void MainWindow::PaintClient(QPainter& painter)
{
    const FrameSettings settings{
        ReadSettingTextAsNumber(m_store, SettingTailleCroix),
        static_cast<std::uint32_t>(ReadSettingTextAsNumber(m_store, SettingCouleurCroixFin)),
        static_cast<std::uint32_t>(ReadSettingTextAsNumber(m_store, SettingCouleurCroixPoint)),
        static_cast<std::uint32_t>(ReadSettingTextAsNumber(m_store, SettingCouleurTrait)),
    };
    const FramePlan plan = PlanFrame(m_state, settings);
    const bool imageShown = m_painter.PrepareImage(plan, m_state.image ? &*m_state.image : nullptr, m_state.client,
                                                   m_state.imageGeneration, m_inkBeneath ? &*m_inkBeneath : nullptr);
    painter.fillRect(QRect(QPoint(0, 0), m_canvas->size()), Qt::white);
    m_painter.Paint(painter, plan);
    if (m_markPictureFrame && imageShown && m_state.image) {
        // The process bench times the first frame that shows a picture by this line.
        m_markPictureFrame = false;
        std::fputs("torvelin: picture shown\n", stderr);
        std::fflush(stderr);
    }
    if (!imageShown && !m_displayProblemQueued) {
        // No modal box inside a paint: it is shown once the paint is over.
        m_displayProblemQueued = true;
        QTimer::singleShot(0, this, [this] {
            ShowMessage(m_messenger, MsgDisplayProblem);
            m_displayProblemQueued = false;
        });
    }
    if (!m_painted) {
        m_painted = true;
        if (std::exchange(m_offerAfterFirstPaint, false))
            QTimer::singleShot(0, this, [this] { OfferRecovery(); });
        if (m_fileAfterFirstPaint)
            QTimer::singleShot(0, this, [this] { OpenGivenFile(*std::exchange(m_fileAfterFirstPaint, std::nullopt)); });
    }
}

} // namespace tv
