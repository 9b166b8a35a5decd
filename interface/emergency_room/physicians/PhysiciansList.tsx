import { useQuery } from "@tanstack/react-query";
import { useCallback } from "react";
import { accountFileName, LIST_PAGE_SIZE, PagedList, signedInAccount, type ListRowActions } from "../../core";
import { ExportControl } from "../../kit/export";
import { useLanguage, useTranslation } from "../../kit/localization";
import { showErrorText } from "../../kit/notifications";
import { usePagedSearch } from "../../kit/pagination";
import { emergencyRoomQueries, type Physician } from "../api";
import { CreatePhysicianDialog } from "./CreatePhysicianDialog";
import { EditPhysicianDialog } from "./EditPhysicianDialog";
import { physicianExportPlan } from "./physicianExport";
import { physicianColumns } from "./physiciansTable";
import { usePhysicianDeletion } from "./usePhysicianDeletion";

const NO_PHYSICIANS: Physician[] = [];
const physicianId = (physician: Physician) => physician.id;
const failureNotice = { tell: showErrorText, once: "perLoad" } as const;

export function PhysiciansList() {
  const { t } = useTranslation();
  const language = useLanguage();
  const { currentPage, setCurrentPage, searchText, search, keepWithin } = usePagedSearch();
  const { deletePhysician, isDeleting } = usePhysicianDeletion();
  const exportPlan = useCallback(
    () => physicianExportPlan(t, language, accountFileName(signedInAccount()), searchText),
    [t, language, searchText],
  );

  const list = useQuery(emergencyRoomQueries.physicians(currentPage - 1, LIST_PAGE_SIZE, searchText));
  const pagination = list.data?.pagination;
  keepWithin(pagination?.total_pages);

  const columns = useCallback(
    (actions: ListRowActions<Physician>) => physicianColumns(t, language, actions),
    [t, language],
  );

  return (
    <PagedList
      title={t("er.physicians.title")}
      finder={{ kind: "search", placeholder: t("er.physicians.search.placeholder"), onSearch: search }}
      actions={[<ExportControl key="export" plan={exportPlan} />, <CreatePhysicianDialog key="create" />]}
      list={list}
      rows={list.data?.rows ?? NO_PHYSICIANS}
      idOf={physicianId}
      columns={columns}
      loadErrorText={t("er.physicians.messages.loadError")}
      notCurrentText={t("er.physicians.messages.notCurrent")}
      failureNotice={failureNotice}
      pagination={pagination}
      currentPage={currentPage}
      pageSize={LIST_PAGE_SIZE}
      onPageChange={setCurrentPage}
      editDialog={(physician, dialog) => <EditPhysicianDialog physician={physician} {...dialog} />}
      deletion={{
        remove: deletePhysician,
        isDeleting,
        confirmation: (physician) => ({
          title: t("er.physicians.delete.title"),
          description: t("er.physicians.delete.description", { drName: physician.drName }),
          confirmLabel: t("er.physicians.delete.confirm"),
        }),
      }}
    />
  );
}
