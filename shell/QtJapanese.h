#pragma once
// Qt's own texts in Japanese: the text boxes' right-click menus (元に戻す,
// 切り取り, コピー, 貼り付け, …) and the standard buttons of Qt's dialogs.
class QTranslator;

// Installs Qt's Japanese translations (qtbase_ja.qm from Qt's translations
// folder) into the application, which owns them. Returns them, or null when
// the file is not there: Qt's texts then stay in English.
QTranslator* LoadQtJapanese();
