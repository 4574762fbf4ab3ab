; The Windows installer: for the current user (the default, also of /S) or for all users
; (/AllUsers, or the install-mode page), a Start menu entry, an entry in the list of installed
; programs and an uninstaller that removes every file and registry key the installer wrote.
; Its pages: welcome, licence, install mode, folder, progress, finish; the uninstaller's: confirm,
; progress. Both speak English or German, as the system's language is: no language dialog, so a
; silent run asks nothing either.
;
; tools/windows_package.sh runs makensis with these defined:
;   VERSION  the program's version (1.0.0.0)   FOLDER   the portable folder to install
;   OUTFILE  the installer to write             FILES / REMOVALS  lists generated from FOLDER
;   ICON     the program's icon                 WELCOME_PICTURE   the welcome and finish pages'
;                                                                 picture (tools/draw_artwork.cpp)
; A 64-bit installer, as the program is: it runs where the program runs, and needs no 32-bit
; layer (WOW64) to start.
Target amd64-unicode
SetCompressor /SOLID lzma

!define NAME "Gemwright"
!define PUBLISHER "The Gemwright developers"
!define PROGRAM "gemwright.exe"
!define UNINSTALLER "uninstall.exe"
; The list of installed programs, Windows' own (in HKLM) or made by the first per-user program
; (in HKCU), and our key in it.
!define PROGRAMS_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!define UNINSTALL_KEY "${PROGRAMS_KEY}\${NAME}"
; The folder of a user's own programs, where a current-user install goes unless told otherwise.
!define PROGRAMS_FOLDER "$LOCALAPPDATA\Programs"
!define SHORTCUT "$SMPROGRAMS\${NAME}.lnk"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${NAME}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh

Name "${NAME}"
OutFile "${OUTFILE}"
BrandingText "${NAME} ${VERSION}"
VIProductVersion "${VERSION}"
VIAddVersionKey ProductName "${NAME}"
VIAddVersionKey ProductVersion "${VERSION}"
VIAddVersionKey FileVersion "${VERSION}"
VIAddVersionKey CompanyName "${PUBLISHER}"
VIAddVersionKey FileDescription "${NAME} ${VERSION} Setup"
VIAddVersionKey LegalCopyright "MIT License, Copyright (c) 2026 ${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WELCOME_PICTURE}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM}"

!define MUI_WELCOMEPAGE_TEXT "$(GemwrightWelcomeText)"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${FOLDER}\LICENSE.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "$(GemwrightFinishText)"
!insertmacro MUI_PAGE_FINISH
; NSIS's own "Uninstalling from:" and "Wird entfernt aus:" take two lines in the one-line room
; beside the folder wherever the font is a little wider than Windows' Tahoma (as Wine's is), and
; lose their second.
!define MUI_UNCONFIRMPAGE_TEXT_LOCATION "$(GemwrightUninstallFolder)"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; NSIS picks the language whose LANGID is the system's user interface language, or one of the
; same primary language (German in Austria or Switzerland too); failing both, the first loaded.
; English comes first, so every other language reads English.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"

; Our own texts; NSIS's and MultiUser's come with their language files.
LangString GemwrightWelcomeText ${LANG_ENGLISH} \
    "Setup will install $(^NameDA) ${VERSION}, the calculator that finds which roll of a \
    Demon Hunter's two rings and amulet to give up for a socket.$\r$\n$\r$\n\
    It can be installed for you alone, without administrator rights, or for every user of this \
    computer.$\r$\n$\r$\n$(^ClickNext)"
LangString GemwrightWelcomeText ${LANG_GERMAN} \
    "Dieser Assistent installiert $(^NameDA) ${VERSION}, den Rechner, der ermittelt, welchen \
    Wert der zwei Ringe und des Amuletts eines Dämonenjägers Sie für einen Sockel aufgeben \
    sollten.$\r$\n$\r$\nSie können es nur für sich selbst installieren, ohne \
    Administratorrechte, oder für alle Benutzer dieses Computers.$\r$\n$\r$\n$(^ClickNext)"
; Five lines at most: the finish page's text stands above its "Run Gemwright" box.
LangString GemwrightFinishText ${LANG_ENGLISH} \
    "$(^NameDA) has been installed on your computer; the Start menu holds its entry.\
    $\r$\n$\r$\nClick Finish to close Setup."
LangString GemwrightFinishText ${LANG_GERMAN} \
    "$(^NameDA) wurde auf Ihrem Computer installiert und ist im Startmenü zu finden.\
    $\r$\n$\r$\nKlicken Sie auf Fertigstellen, um den Assistenten zu schließen."
LangString GemwrightUninstallFolder ${LANG_ENGLISH} "Folder:"
LangString GemwrightUninstallFolder ${LANG_GERMAN} "Ordner:"

Function .onInit
    !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
    !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "${NAME}"
    ; The list's key and the folder of a user's programs may be there before us, Windows' or
    ; another program's, even empty. Noted in our key when this install makes them (an earlier
    ; install's note stays), so that the uninstaller removes those alone.
    ClearErrors
    EnumRegKey $0 SHCTX "${PROGRAMS_KEY}" 0
    ${If} ${Errors}
        WriteRegDWORD SHCTX "${UNINSTALL_KEY}" MadeProgramsKey 1
    ${EndIf}
    StrCpy $R0 ""
    ${IfNot} ${FileExists} "${PROGRAMS_FOLDER}\*.*"
        StrCpy $R0 absent
    ${EndIf}

    SetOutPath "$INSTDIR"
    !include "${FILES}"
    ${If} $R0 == absent
    ${AndIf} ${FileExists} "${PROGRAMS_FOLDER}\*.*"
        WriteRegDWORD SHCTX "${UNINSTALL_KEY}" MadeProgramsFolder 1
    ${EndIf}
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    CreateShortcut "${SHORTCUT}" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\${PROGRAM}" 0

    ; The list of installed programs: SHCTX is HKCU or HKLM, as the install mode chose.
    WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayName "${NAME}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" Publisher "${PUBLISHER}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayIcon "$\"$INSTDIR\${PROGRAM}$\",0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" UninstallString \
        "$\"$INSTDIR\${UNINSTALLER}$\" /$MultiUser.InstallMode"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" QuietUninstallString \
        "$\"$INSTDIR\${UNINSTALLER}$\" /$MultiUser.InstallMode /S"
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoModify 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoRepair 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" EstimatedSize "$0"
SectionEnd

Section "Uninstall"
    Delete "${SHORTCUT}"
    !include "${REMOVALS}"
    Delete "$INSTDIR\${UNINSTALLER}"
    ; Only empty folders go: whatever the user put into the folder stays.
    RMDir "$INSTDIR"
    ; Of the key and the folder above ours, only what the install made goes, and only empty.
    ReadRegDWORD $0 SHCTX "${UNINSTALL_KEY}" MadeProgramsKey
    ReadRegDWORD $1 SHCTX "${UNINSTALL_KEY}" MadeProgramsFolder
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    ${If} $0 == 1
        DeleteRegKey /ifempty SHCTX "${PROGRAMS_KEY}"
    ${EndIf}
    ${If} $1 == 1
        RMDir "${PROGRAMS_FOLDER}"
    ${EndIf}
SectionEnd
