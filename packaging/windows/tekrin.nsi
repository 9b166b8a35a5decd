; The Windows installer: a per-user installation that needs no administrator.
; scripts/build-windows-installer runs makensis with VERSION, PROGRAM, ICON and
; OUTFILE defined, and LOADER and RUNTIME when those lie beside this script.
Unicode true
; 64-bit like the program: Wine here runs only 64-bit programs, and Windows 10 and 11 are 64-bit.
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define APP_ID "com.tekrin-desktop.app"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP_ID}"
!define WEBVIEW2_CLIENT "Software\Microsoft\EdgeUpdate\Clients\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}"
!define WEBVIEW2_DOWNLOAD "https://developer.microsoft.com/microsoft-edge/webview2/"

Name "Tekrin"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tekrin"
BrandingText "Tekrin ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Tekrin"
VIAddVersionKey /LANG=1033 "FileDescription" "Tekrin setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "Tekrin"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Tekrin developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_LANGDLL_ALLLANGUAGES
!define MUI_FINISHPAGE_RUN "$INSTDIR\tekrin-desktop.exe"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Arabic"
!insertmacro MUI_RESERVEFILE_LANGDLL

LangString NoWebView2 ${LANG_ENGLISH} "Tekrin needs the Microsoft Edge WebView2 Runtime, which is not installed on this computer.$\r$\n$\r$\nTekrin can be installed now, but it will not start until the runtime is installed. Get the Evergreen WebView2 Runtime from:$\r$\n${WEBVIEW2_DOWNLOAD}"
LangString NoWebView2 ${LANG_ARABIC} "يحتاج تكرين إلى Microsoft Edge WebView2 Runtime، وهو غير مثبت على هذا الحاسوب.$\r$\n$\r$\nيمكن تثبيت تكرين الآن، لكنه لن يعمل حتى يُثبَّت ذلك المكوّن. نزّل Evergreen WebView2 Runtime من:$\r$\n${WEBVIEW2_DOWNLOAD}"
LangString StillRunning ${LANG_ENGLISH} "Tekrin is running. Close its window, then choose Retry."
LangString StillRunning ${LANG_ARABIC} "تكرين يعمل الآن. أغلق نافذته ثم اختر إعادة المحاولة."

; The runtime's version as the program itself looks it up: per machine, then per user.
; A fixed-version runtime carried in the installation counts too.
Function WebView2Present
  Push $0
  StrCpy $0 ""
  !ifdef RUNTIME
    StrCpy $0 "fixed"
  !endif
  ${If} $0 == ""
    SetRegView 64
    ReadRegStr $0 HKLM "${WEBVIEW2_CLIENT}" "pv"
    ${If} $0 == ""
    ${OrIf} $0 == "0.0.0.0"
      SetRegView 32
      ReadRegStr $0 HKLM "${WEBVIEW2_CLIENT}" "pv"
    ${EndIf}
    SetRegView default
  ${EndIf}
  ${If} $0 == ""
  ${OrIf} $0 == "0.0.0.0"
    ReadRegStr $0 HKCU "${WEBVIEW2_CLIENT}" "pv"
  ${EndIf}
  ${If} $0 == "0.0.0.0"
    StrCpy $0 ""
  ${EndIf}
  Exch $0
FunctionEnd

; Windows attributes a shortcut's program, and so its notifications, to the
; AppUserModelID stored in the shortcut's property store.
Function SetShortcutAppId
  Exch $R0
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  System::Call 'ole32::CoCreateInstance(g "{00021401-0000-0000-C000-000000000046}", p 0, i 1, g "{000214F9-0000-0000-C000-000000000046}", *p .r1) i .r0'
  ${If} $0 = 0
    System::Call '$1->0(g "{0000010b-0000-0000-C000-000000000046}", *p .r2) i .r0'
    ${If} $0 = 0
      System::Call '$2->5(w R0, i 2) i .r0'
      System::Call '$1->0(g "{886d8eeb-8cf2-4446-8d02-cdba1dbdcf99}", *p .r3) i .r0'
      ${If} $0 = 0
        System::Call '*(g "{9F4C2855-9F79-4B39-A8D0-E1D42DE1D5F3}", i 5) p .r4'
        System::Call '*(&w64 "${APP_ID}") p .r5'
        System::Call '*(&i2 31, &i2 0, &i2 0, &i2 0, p r5, p 0) p .r6'
        System::Call '$3->6(p r4, p r6) i .r0'
        ${If} $0 = 0
          System::Call '$3->7() i .r0'
        ${EndIf}
        ${If} $0 = 0
          System::Call '$2->6(p 0, i 1) i .r0'
        ${EndIf}
        DetailPrint "AppUserModelID ${APP_ID} on the shortcut: $0"
        System::Free $6
        System::Free $5
        System::Free $4
        System::Call '$3->2()'
      ${EndIf}
      System::Call '$2->2()'
    ${EndIf}
    System::Call '$1->2()'
  ${EndIf}
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
  Pop $R0
FunctionEnd

Function .onInit
  SetShellVarContext current
  !insertmacro MUI_LANGDLL_DISPLAY
  Call WebView2Present
  Pop $0
  ${If} $0 == ""
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(NoWebView2)" /SD IDOK
  ${EndIf}
FunctionEnd

Section "Tekrin" Main
  SectionIn RO
  SetOutPath "$INSTDIR"
  ; A running program holds its files; the user closes it first.
  retry:
  ClearErrors
  File "/oname=tekrin-desktop.exe" "${PROGRAM}"
  ${If} ${Errors}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(StillRunning)" /SD IDCANCEL IDRETRY retry
    Abort
  ${EndIf}
  !ifdef LOADER
    File "/oname=WebView2Loader.dll" "${LOADER}"
  !endif
  !ifdef RUNTIME
    File /r "${RUNTIME}"
  !endif
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\Tekrin.lnk" "$INSTDIR\tekrin-desktop.exe" "" "$INSTDIR\tekrin-desktop.exe" 0
  Push "$SMPROGRAMS\Tekrin.lnk"
  Call SetShortcutAppId

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Tekrin"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Tekrin"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tekrin-desktop.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Function un.onInit
  SetShellVarContext current
  !insertmacro MUI_UNGETLANGUAGE
FunctionEnd

; The web view's data (the session and the language) lives in
; %LOCALAPPDATA%\com.tekrin-desktop.app and stays: it is the user's.
Section "Uninstall"
  Delete "$SMPROGRAMS\Tekrin.lnk"
  Delete "$INSTDIR\tekrin-desktop.exe"
  Delete "$INSTDIR\WebView2Loader.dll"
  RMDir /r "$INSTDIR\WebView2Runtime"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
