@echo off
rem Names this folder as the Velmora installation: dravo finds conf\, log\ and run\ through it.
setlocal
set "here=%~dp0"
set "here=%here:~0,-1%"
reg add "HKLM\SOFTWARE\Zentrovy" /v Velmora /t REG_SZ /d "%here%" /f >nul
if errorlevel 1 (
  echo install.cmd: cannot set HKLM\SOFTWARE\Zentrovy\Velmora ^(run it as an administrator^)
  exit /b 1
)
echo Velmora installation: %here%
