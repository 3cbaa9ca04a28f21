@echo off
rem Removes the registry value that install.cmd set; the folder itself stays for the user to delete.
reg delete "HKLM\SOFTWARE\Zentrovy" /v Velmora /f >nul 2>&1
exit /b 0
