/*
 * Ties C++ types to QML names through structs that hold no data and are never used as objects. In
 * each, Q_GADGET makes moc read the struct, QML_FOREIGN points the registration at the real type,
 * and the last macros set the name and kind. Models are registered as object types with
 * capitalised names that QML cannot create; records are registered as value types with lower-case
 * names. A new type needs its header included above, since QML_FOREIGN takes the complete type,
 * and a struct of the matching shape.
 */
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "App/Models/ActivityModel.hpp"
#include "App/Models/AppUsageModel.hpp"
#include "App/Models/AppsModel.hpp"
#include "App/Models/BreakdownModel.hpp"
#include "App/Models/CleanupModel.hpp"
#include "App/Models/CleanupTray.hpp"
#include "App/Models/CompressModel.hpp"
#include "App/Models/DuplicatesModel.hpp"
#include "App/Models/FindModel.hpp"
#include "App/Models/LastingSpaceModel.hpp"
#include "App/Models/ScanModel.hpp"
#include "App/Models/ScanValues.hpp"
#include "App/Shell/AccessModel.hpp"
#include "App/Shell/AppSettings.hpp"
#include "App/Shell/CleanupFlow.hpp"
#include "App/Shell/Staging.hpp"
#include "App/Shell/WindowState.hpp"

// The models' types as the module "Spacehound" declares them to QML. The models link Qt Core only, so they
// cannot declare themselves; these foreign declarations do it for them. Every feature model is reached
// through AppModel's properties (the app model itself is a singleton, in Singletons.hpp) and is named here
// so QML can read its enumerations (ScanModel.PhaseKind.scanning) and the linter knows its properties.
namespace spacehound::qml {

// The feature models and the settings: made by the app model, never by QML.

struct ActivityModelDeclaration {
    // Without this macro moc would pass over the struct, and the QML macros below would register
    // nothing.
    Q_GADGET
    QML_FOREIGN(spacehound::ActivityModel)
    QML_NAMED_ELEMENT(ActivityModel)
    QML_UNCREATABLE("Made by the app model.")
};

// The text in QML_UNCREATABLE is the error QML reports when a document tries to instantiate the
// type. Reading enumerations and using instances handed over from C++ still work.
struct AppUsageModelDeclaration {
    Q_GADGET
    QML_FOREIGN(spacehound::AppUsageModel)
    QML_NAMED_ELEMENT(AppUsageModel)
    QML_UNCREATABLE("Made by the app model.")
};

struct AppsModelDeclaration {
    Q_GADGET
    QML_FOREIGN(spacehound::AppsModel)
    QML_NAMED_ELEMENT(AppsModel)
    QML_UNCREATABLE("Made by the app model.")
};

struct BreakdownModelDeclaration {
    Q_GADGET
    QML_FOREIGN(spacehound::BreakdownModel)
    QML_NAMED_ELEMENT(BreakdownModel)
    QML_UNCREATABLE("Made by the app model.")
};

struct CleanupModelDeclaration {
    Q_GADGET
    QML_FOREIGN(spacehound::CleanupModel)
    QML_NAMED_ELEMENT(CleanupModel)
    QML_UNCREATABLE("Made by the app model.")
};

// The overview's presenter and the tray panel read this type in C++ through AppModel::tray(); the
// declaration matters only to QML that uses the tray directly.
struct CleanupTrayDeclaration {
    Q_GADGET
    QML_FOREIGN(spacehound::CleanupTray)
    QML_NAMED_ELEMENT(CleanupTray)
    QML_UNCREATABLE("Made by the app model.")
};

struct CompressModelDeclaration {
    Q_GADGET
    QML_FOREIGN(spacehound::CompressModel)
    QML_NAMED_ELEMENT(CompressModel)
    QML_UNCREATABLE("Made by the app model.")
};

struct DuplicatesModelDeclaration {
    Q_GADGET
    QML_FOREIGN(spacehound::DuplicatesModel)
    QML_NAMED_ELEMENT(DuplicatesModel)
    QML_UNCREATABLE("Made by the app model.")
};

struct FindModelDeclaration {
    Q_GADGET
    QML_FOREIGN(spacehound::FindModel)
    QML_NAMED_ELEMENT(FindModel)
    QML_UNCREATABLE("Made by the app model.")
};

struct LastingSpaceModelDeclaration {
    Q_GADGET
    QML_FOREIGN(spacehound::LastingSpaceModel)
    QML_NAMED_ELEMENT(LastingSpaceModel)
    QML_UNCREATABLE("Made by the app model.")
};

// QML spells the enumerators by name, so renaming one in C++ also means changing the QML that uses
// it; the C++ compiler will not point that out.
struct ScanModelDeclaration {
    Q_GADGET
    QML_FOREIGN(spacehound::ScanModel)
    QML_NAMED_ELEMENT(ScanModel)
    QML_UNCREATABLE("Made by the app model.")
};

// From here to WindowState the types come from App/Shell instead of App/Models; they are
// registered the same way.
struct AccessModelDeclaration {
    Q_GADGET
    QML_FOREIGN(spacehound::AccessModel)
    QML_NAMED_ELEMENT(AccessModel)
    QML_UNCREATABLE("Made by the app model.")
};

struct AppSettingsDeclaration {
    Q_GADGET
    QML_FOREIGN(spacehound::AppSettings)
    QML_NAMED_ELEMENT(AppSettings)
    QML_UNCREATABLE("Made by the app model.")
};

struct CleanupFlowDeclaration {
    Q_GADGET
    QML_FOREIGN(spacehound::CleanupFlow)
    QML_NAMED_ELEMENT(CleanupFlow)
    QML_UNCREATABLE("Made by the app model.")
};

struct StagingDeclaration {
    Q_GADGET
    QML_FOREIGN(spacehound::Staging)
    QML_NAMED_ELEMENT(Staging)
    QML_UNCREATABLE("Made by the app model.")
};

// Its AppSection is what MenuBarModel::showPage and OverviewPresenter::showSection pass to
// setSection.
struct WindowStateDeclaration {
    Q_GADGET
    QML_FOREIGN(spacehound::WindowState)
    QML_NAMED_ELEMENT(WindowState)
    QML_UNCREATABLE("Made by the app model.")
};

// The models' value types: records the models hand to QML, read by their properties.

struct VolumeDetailsDeclaration {
    // The volume properties of MenuBarModel and OverviewPresenter return this type by value. The
    // registration gives the QML engine and its tools a name for it.
    Q_GADGET
    QML_FOREIGN(spacehound::VolumeDetails)
    QML_VALUE_TYPE(volumeDetails)
};

// The value types carry no QML_UNCREATABLE: they are copied as plain values, so there is no object
// for QML to create or own.
struct ScanTargetDetailsDeclaration {
    Q_GADGET
    QML_FOREIGN(spacehound::ScanTargetDetails)
    QML_VALUE_TYPE(scanTargetDetails)
};

struct ScanTopLevelItemDeclaration {
    Q_GADGET
    QML_FOREIGN(spacehound::ScanTopLevelItem)
    QML_VALUE_TYPE(scanTopLevelItem)
};

struct TraySectionDeclaration {
    Q_GADGET
    QML_FOREIGN(spacehound::TraySection)
    QML_VALUE_TYPE(traySection)
};

struct TrayItemDeclaration {
    Q_GADGET
    QML_FOREIGN(spacehound::TrayItem)
    QML_VALUE_TYPE(trayItem)
};

struct CleanupCompletionDeclaration {
    Q_GADGET
    QML_FOREIGN(spacehound::CleanupCompletion)
    QML_VALUE_TYPE(cleanupCompletion)
};

// Registering one record does not register the types its properties return, so a record used
// inside another still needs a declaration of its own.
struct CompletionItemDeclaration {
    Q_GADGET
    QML_FOREIGN(spacehound::CompletionItem)
    QML_VALUE_TYPE(completionItem)
};

struct CompletionSkipDeclaration {
    Q_GADGET
    QML_FOREIGN(spacehound::CompletionSkip)
    QML_VALUE_TYPE(completionSkip)
};

struct SectionDetailsDeclaration {
    Q_GADGET
    QML_FOREIGN(spacehound::SectionDetails)
    QML_VALUE_TYPE(sectionDetails)
};

struct ComparisonDetailsDeclaration {
    Q_GADGET
    QML_FOREIGN(spacehound::ComparisonDetails)
    QML_VALUE_TYPE(comparisonDetails)
};

struct SnapshotDetailsDeclaration {
    Q_GADGET
    QML_FOREIGN(spacehound::SnapshotDetails)
    QML_VALUE_TYPE(snapshotDetails)
};

struct FolderChangeDetailsDeclaration {
    Q_GADGET
    QML_FOREIGN(spacehound::FolderChangeDetails)
    QML_VALUE_TYPE(folderChangeDetails)
};

struct BreakdownReportDeclaration {
    Q_GADGET
    QML_FOREIGN(spacehound::BreakdownReport)
    QML_VALUE_TYPE(breakdownReport)
};

// As with the other records, the QML name is the C++ name with its first letter in lower case. QML
// expects that of value types, and it keeps them apart from object types.
struct BreakdownSnapshotDeclaration {
    Q_GADGET
    QML_FOREIGN(spacehound::BreakdownSnapshot)
    QML_VALUE_TYPE(breakdownSnapshot)
};

} // namespace spacehound::qml
