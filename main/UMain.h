#pragma once
// The wizard's main window: one round picture per step with click areas over its drawn buttons,
// the brand and model lists, the explore pane, the preview, the settings and the background tune.
#include <QImage>
#include <QWidget>
#include <string>
#include <vector>

#include "FillGeometry.h"
#include "UMobilePhoneList.h"
#include "WallpaperFit.h"

class TunePlayer;
class QPainter;
class ClickArea;
class PaintBoxControl;
class PictureControl;
class WizardListBox;
class TFExplore;
class QKeyEvent;
class QMouseEvent;
class QTimer;
class QWheelEvent;
class WallpaperRenderer;
struct WallpaperMade;
struct InstallationSettings;

class TForm1 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // ---- Controls, in stacking order: later ones lie over earlier ones ----
    PictureControl* Image5 = nullptr;
    PaintBoxControl* PaintBox1 = nullptr;
    ClickArea* S2Next = nullptr;
    ClickArea* Back = nullptr;
    ClickArea* pbExit = nullptr;
    ClickArea* PaintBox2 = nullptr;
    PictureControl* imgSoundOn = nullptr;
    PictureControl* imgSoundOff = nullptr;
    ClickArea* DoItAgain = nullptr;
    // Step 5's three fits, beside the preview.
    PictureControl* FitOnWhite = nullptr;
    PictureControl* FitFillScreen = nullptr;
    PictureControl* FitBlurred = nullptr;
    QWidget* Panel1 = nullptr;
    WizardListBox* ListBox1 = nullptr;
    WizardListBox* ListBox2 = nullptr;
    TunePlayer* MediaPlayer1 = nullptr; // made when the tune is first played

    // ---- State ----
    int FStep = 0;
    std::vector<std::string> FCatalogueLines;
    TMobilePhoneList FPhoneList;
    std::string FCurrentBrand;
    int FBrandIndex = -1;
    int FPhoneIndex = -1;
    TMobilePhone* FSelectedPhone = nullptr;
    TFExplore* FExplore = nullptr;
    std::string FPictureFolder;
    std::string FPictureFile;
    QImage FPreview;
    std::string FExportBmp;
    bool FRenderPending = false;
    // The fit of the wallpaper (remembered) and, in "Fill the screen", the part of the picture
    // shown (the picture's own, never remembered).
    WallpaperFit FFit = WallpaperFit::OnWhite;
    FillView FFillView;
    // The picture's upright size, and a copy of it small enough to follow a drag at the
    // screen's frame rate; the preview draws from it until the full-size render is there.
    QSize FPictureSize;
    QImage FDraftPicture;
    bool FShowDraft = false;
    bool FSoundOn = false;
    // The tune waits for the window: nothing of the player is loaded before it is on screen.
    bool FWindowShown = false;

    // The folder, with a trailing backslash, of trovik.ini, the catalogue, the tune and the
    // exported pictures.
    std::string ProgramFolder() const;

    // ---- Steps ----
    void GoToStep(int step);
    void FormCreate();
    void FormShow();
    void FormClose();
    void S2NextClick();
    void Image5Click();
    void BackClick();
    void pbExitClick();
    void DoItAgainClick();
    void ListBox1DblClick();
    void ListBox2DblClick();
    void ExploreDblClick();

    // ---- Catalogue, brand and model ----
    void LoadCatalogue();
    static void DescrambleLines(std::vector<std::string>& lines);
    void FillBrandList(const std::vector<std::string>& lines);
    void FillModelList(const std::string& brand);
    void ChooseBrand();
    void ChooseModel();
    void SetBrandIndex(int index);
    void SetPhoneIndex(int index);

    // ---- Settings and sound ----
    void AccessSettings(char mode);
    void SetSound(bool on);
    void SetPictureFolder(const std::string& folder);
    void imgSoundOnClick();
    void SoundIconClick(); // either sound icon: the switch, keeping a keyboard user's focus

    // ---- Export and delivery ----
    void PaintBox1Paint(QPainter& painter);
    void RenderPreview();
    // Sends the JPEG and shows the push page, or hands it off on the local network when no FTP
    // server is set up; true when the send succeeded.
    bool UploadAndShowPushPage();
    // Waits until the wallpaper of what the preview shows has been made and written.
    void FinishWallpaperExport();
    // True while a wallpaper is being made beside the GUI thread.
    bool WallpaperBeingMade() const;

    // ---- The fit and the part shown ----
    void FitChoiceClick(WallpaperFit fit);
    void SetFit(WallpaperFit fit);
    bool PreviewMouse(QMouseEvent& event);
    bool PreviewWheel(QWheelEvent& event);
    bool PreviewKey(QKeyEvent& event);
    bool HandOffWallpaper(const std::string& jpeg, const InstallationSettings& settings);
    void PaintBox2Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void ConnectHandlers();
    // The keyboard and the screen reader (UMain_Keyboard).
    void NameControls();
    void IntroduceExplorePane(); // its place in the Tab order, its name to the screen reader
    void SpeakStep(int step);
    void FocusStep(int step);
    void EnterStep(int step);
    void ShapeToStepPicture(const QPixmap& picture);
    void CreateExplorePane();
    void ShowExplorePane();
    void BackAfterRenderFailure();
    void TakeSelectedPicture();
    bool SelectedCardExists() const;
    bool SelectedModelCanMakeWallpaper() const;
    void DeleteExportFiles();
    void CreateFitChoices();
    void ConnectFitHandlers();
    void ShowFitChoices(bool shown);
    void RemakeWallpaper();
    void WallpaperArrived(const WallpaperMade& made);
    void LoadDraftPicture();
    void MoveFillView(const FillView& view);
    QRect PreviewPlace() const;
    WallpaperRenderer* FRenderer = nullptr;
    QTimer* FRemakeSoon = nullptr;
    bool FDragging = false;
    QPoint FDragFrom;
    void PlayTune();
    void StopTune();
    void StartTuneAfterShow();
};

extern TForm1* Form1;
