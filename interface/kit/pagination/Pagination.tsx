import { ChevronLeft, ChevronRight } from "lucide-react";
import { Button } from "../controls/Button";
import { directionOf, useLanguage, useTranslation } from "../localization";
import { mergeClasses } from "../theme/mergeClasses";

const DEFAULT_PAGE_SIZE = 10;
const WINDOW_SIZE = 5;

export interface PaginationProps {
  currentPage: number;
  totalPages: number;
  totalItems?: number;
  pageSize?: number;
  onPageChange: (page: number) => void;
  className?: string;
}

/** At most five consecutive page numbers around the current page, shifted to stay inside 1..totalPages. */
export function pageWindow(currentPage: number, totalPages: number): number[] {
  let first = Math.max(1, currentPage - 2);
  const last = Math.min(totalPages, first + WINDOW_SIZE - 1);
  if (last - first + 1 < WINDOW_SIZE) first = Math.max(1, last - WINDOW_SIZE + 1);
  const pages: number[] = [];
  for (let page = first; page <= last; page += 1) pages.push(page);
  return pages;
}

export interface PageSummary {
  start: number;
  end: number;
  total: number;
}

/**
 * Which items the page shows, or null when there is nothing true to say: no item count, or a page
 * past the last item (a list that shrank under the screen), which would read "21 to 20 of 20".
 */
export function pageSummary(currentPage: number, totalItems?: number, pageSize?: number): PageSummary | null {
  if (!totalItems) return null;
  const size = pageSize || DEFAULT_PAGE_SIZE;
  const start = (currentPage - 1) * size + 1;
  const end = Math.min(start + size - 1, totalItems);
  if (start < 1 || start > end) return null;
  return { start, end, total: totalItems };
}

export function Pagination({
  currentPage,
  totalPages,
  totalItems,
  pageSize,
  onPageChange,
  className,
}: PaginationProps) {
  const { t } = useTranslation();
  const direction = directionOf(useLanguage());
  if (totalPages <= 1) return null;

  const summary = pageSummary(currentPage, totalItems, pageSize);
  const ask = (page: number) => {
    if (page >= 1 && page <= totalPages) onPageChange(page);
  };
  // Arrows point along the reading direction: "previous" points back towards the start of the line.
  const [PreviousIcon, NextIcon] = direction === "rtl" ? [ChevronRight, ChevronLeft] : [ChevronLeft, ChevronRight];

  return (
    <div
      dir={direction}
      className={mergeClasses("flex flex-col items-center gap-4 sm:flex-row sm:justify-between", className)}
    >
      {summary && (
        <p className="text-sm text-neutral-600">
          {t("pagination.showing", { start: summary.start, end: summary.end, total: summary.total })}
        </p>
      )}
      <div className="flex items-center gap-1 sm:ms-auto">
        <Button
          variant="light-outline"
          size="icon"
          aria-label={t("pagination.previous")}
          disabled={currentPage <= 1}
          onClick={() => ask(currentPage - 1)}
        >
          <PreviousIcon className="size-4" aria-hidden="true" />
        </Button>
        {pageWindow(currentPage, totalPages).map((page) => (
          <Button
            key={page}
            variant={page === currentPage ? "secondary-solid" : "light-outline"}
            size="icon"
            aria-label={t("pagination.goToPage", { page })}
            aria-current={page === currentPage ? "page" : undefined}
            onClick={() => ask(page)}
          >
            {page}
          </Button>
        ))}
        <Button
          variant="light-outline"
          size="icon"
          aria-label={t("pagination.next")}
          disabled={currentPage >= totalPages}
          onClick={() => ask(currentPage + 1)}
        >
          <NextIcon className="size-4" aria-hidden="true" />
        </Button>
      </div>
    </div>
  );
}
