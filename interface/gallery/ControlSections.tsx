import { zodResolver } from "@hookform/resolvers/zod";
import { Activity, Plus, Stethoscope, Users } from "lucide-react";
import { useEffect, useState } from "react";
import { useForm } from "react-hook-form";
import { z } from "zod";
import {
  Badge,
  badgeVariantNames,
  buildTableModel,
  Button,
  buttonSizeNames,
  buttonVariantNames,
  Card,
  DataTable,
  Dialog,
  DialogContent,
  DialogHeader,
  DialogTitle,
  DialogTrigger,
  Form,
  FormControl,
  FormField,
  FormItem,
  FormLabel,
  FormMessage,
  Input,
  Label,
  SectionHeading,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  StatCard,
  Table,
  TableBody,
  TableCell,
  TableHead,
  TableHeader,
  TableRow,
  Tabs,
  TabsList,
  TabsTrigger,
  TitledTabPanel,
  type DataTableColumn,
} from "../kit/controls";
import { directionOf, useLanguage, useTranslation } from "../kit/localization";
import { GallerySection } from "./GallerySection";

export function ButtonSection() {
  const { t } = useTranslation();
  return (
    <GallerySection id="buttons" title="Button">
      <div data-testid="button-variants" className="grid grid-cols-3 gap-3 md:grid-cols-9">
        {buttonVariantNames.map((variant) => (
          <Button key={variant} variant={variant} data-variant={variant}>
            {variant}
          </Button>
        ))}
      </div>
      <div data-testid="button-sizes" className="flex flex-wrap items-center gap-3">
        {buttonSizeNames.map((size) =>
          size === "icon" || size === "small-icon" ? (
            <Button key={size} size={size} aria-label={size}>
              <Plus className="size-4" />
            </Button>
          ) : (
            <Button key={size} size={size}>
              <Plus className="size-4" />
              {t("common.create")} ({size})
            </Button>
          ),
        )}
        <Button disabled>{t("common.save")} (disabled)</Button>
        <Button variant="primary-outline" size="small-icon" className="size-6" aria-label="1.5 rem square">
          <Plus className="size-3" />
        </Button>
      </div>
    </GallerySection>
  );
}

const schema = z.object({
  userName: z.string().min(3, "Username must be at least 3 characters"),
  password: z.string().min(12, "Password must be at least 12 characters"),
});

export function FieldSection() {
  const { t } = useTranslation();
  const language = useLanguage();
  const direction = directionOf(language);
  const [hospital, setHospital] = useState("north");
  const [dialogOpen, setDialogOpen] = useState(false);
  const form = useForm<z.infer<typeof schema>>({
    resolver: zodResolver(schema),
    defaultValues: { userName: "ab", password: "" },
  });
  useEffect(() => {
    void form.trigger();
  }, [form]);

  return (
    <GallerySection id="fields" title="Input, label, select, dialog and form fields">
      <div className="grid gap-6 md:grid-cols-3">
        <div className="flex flex-col gap-2">
          <Label htmlFor="gallery-search">{t("common.search")}</Label>
          <Input id="gallery-search" placeholder={t("er.physicians.search.placeholder")} />
          <Input disabled placeholder={t("auth.usernamePlaceholder")} />
        </div>
        <div className="flex flex-col gap-2">
          <Label htmlFor="gallery-hospital">{t("organization.emergencyRooms.form.hospital.label")}</Label>
          <Select value={hospital} onValueChange={setHospital} dir={direction}>
            <SelectTrigger id="gallery-hospital" data-testid="hospital-select">
              <SelectValue placeholder={t("organization.emergencyRooms.form.hospital.placeholder")} />
            </SelectTrigger>
            <SelectContent dir={direction}>
              <SelectItem value="north">{t("er.patients.filters.hospital.all")}</SelectItem>
              <SelectItem value="south">{t("organization.emergencyRooms.form.hospital.label")} 2</SelectItem>
              <SelectItem value="east" disabled>
                {t("organization.emergencyRooms.form.hospital.label")} 3
              </SelectItem>
            </SelectContent>
          </Select>
          <Select dir={direction}>
            <SelectTrigger aria-label={t("er.patients.filters.status.placeholder")}>
              <SelectValue placeholder={t("er.patients.filters.status.placeholder")} />
            </SelectTrigger>
            <SelectContent dir={direction}>
              <SelectItem value="all">{t("er.patients.filters.status.all")}</SelectItem>
            </SelectContent>
          </Select>
        </div>
        <div className="flex flex-col items-start gap-2">
          <Dialog open={dialogOpen} onOpenChange={setDialogOpen}>
            <DialogTrigger asChild>
              <Button variant="secondary-outline" data-testid="open-dialog">
                {t("er.physicians.edit.title")}
              </Button>
            </DialogTrigger>
            <DialogContent dir={direction} className="sm:max-w-[600px]">
              <DialogHeader>
                <DialogTitle>{t("er.physicians.edit.title")}</DialogTitle>
              </DialogHeader>
              <Label htmlFor="gallery-physician">{t("er.physicians.edit.form.name.label")}</Label>
              <Input id="gallery-physician" placeholder={t("er.physicians.edit.form.name.placeholder")} />
              <Button onClick={() => setDialogOpen(false)}>{t("er.physicians.edit.submit.update")}</Button>
            </DialogContent>
          </Dialog>
        </div>
      </div>
      <Form {...form}>
        <form data-testid="form" onSubmit={form.handleSubmit(() => {})} className="grid max-w-sm gap-4">
          <FormField
            control={form.control}
            name="userName"
            render={({ field }) => (
              <FormItem>
                <FormLabel>{t("auth.username")}</FormLabel>
                <FormControl>
                  <Input placeholder={t("auth.usernamePlaceholder")} {...field} />
                </FormControl>
                <FormMessage />
              </FormItem>
            )}
          />
          <FormField
            control={form.control}
            name="password"
            render={({ field }) => (
              <FormItem>
                <FormLabel>{t("auth.password")}</FormLabel>
                <FormControl>
                  <Input type="password" placeholder={t("auth.passwordPlaceholder")} {...field} />
                </FormControl>
                <FormMessage />
              </FormItem>
            )}
          />
          <Button type="submit">{t("auth.login")}</Button>
        </form>
      </Form>
    </GallerySection>
  );
}

interface CaseRow {
  id: string;
  name: string;
  status: "WAITING_INSIDE" | "ADMITTED" | "CANCELLED";
  queueNumber: number;
}

const cases: CaseRow[] = [
  { id: "c1", name: "Huda Saleh / هدى صالح", status: "WAITING_INSIDE", queueNumber: 3 },
  { id: "c2", name: "Omar Idris / عمر إدريس", status: "ADMITTED", queueNumber: 1 },
  { id: "c3", name: "Salma Nour / سلمى نور", status: "CANCELLED", queueNumber: 7 },
];

const statusBadge = { WAITING_INSIDE: "warning", ADMITTED: "success", CANCELLED: "error" } as const;

export function TableSection() {
  const { t } = useTranslation();
  const columns: DataTableColumn<CaseRow>[] = [
    { id: "name", header: t("er.patients.table.columns.name"), cell: (row) => row.name },
    {
      id: "status",
      header: t("er.patients.table.columns.status"),
      cell: (row) => <Badge variant={statusBadge[row.status]}>{t(`er.patients.status.${row.status}`)}</Badge>,
    },
    { id: "queue", header: t("er.patients.edit.form.queueNumber.label"), cell: (row) => row.queueNumber },
    {
      id: "actions",
      header: t("common.actions"),
      cell: () => (
        <div className="flex gap-2">
          <Button size="sm" variant="secondary-ghost">
            {t("common.edit")}
          </Button>
          <Button size="sm" variant="error-ghost">
            {t("common.delete")}
          </Button>
        </div>
      ),
    },
  ];
  const table = buildTableModel(cases, columns, { rowId: (row) => row.id, isSelected: (row) => row.id === "c2" });
  return (
    <GallerySection id="tables" title="Card, table and data table">
      <div data-testid="data-table-rows">
        <DataTable table={table} columns={columns} />
      </div>
      <div className="grid gap-4 md:grid-cols-2">
        <div data-testid="data-table-loading">
          <DataTable table={table} columns={columns} isLoading />
        </div>
        <div data-testid="data-table-empty">
          <DataTable table={buildTableModel([], columns)} columns={columns} />
        </div>
      </div>
      <Card data-testid="bare-table">
        <Table>
          <TableHeader>
            <TableRow>
              <TableHead>{t("er.physicians.table.columns.name")}</TableHead>
              <TableHead>{t("er.physicians.table.columns.specialty")}</TableHead>
            </TableRow>
          </TableHeader>
          <TableBody>
            <TableRow>
              <TableCell>Dr. Amal</TableCell>
              <TableCell>Cardiology</TableCell>
            </TableRow>
            <TableRow data-state="selected">
              <TableCell>Dr. Yousif</TableCell>
              <TableCell>Paediatrics</TableCell>
            </TableRow>
          </TableBody>
        </Table>
      </Card>
    </GallerySection>
  );
}

export function TabsSection() {
  const { t } = useTranslation();
  const language = useLanguage();
  return (
    <GallerySection id="tabs" title="Tabs and titled panels">
      <Tabs defaultValue="er" dir={directionOf(language)}>
        <TabsList data-testid="tabs-list" className="w-full">
          <TabsTrigger value="er">{t("er.reports.tabs.er")}</TabsTrigger>
          <TabsTrigger value="physicians">{t("er.reports.tabs.physicians")}</TabsTrigger>
          <TabsTrigger value="patients">{t("er.reports.tabs.patients")}</TabsTrigger>
          <TabsTrigger value="hospital" disabled>
            {t("er.reports.tabs.hospital")}
          </TabsTrigger>
        </TabsList>
        <TitledTabPanel value="er" title={t("er.reports.sections.er.title")} language={language}>
          <StatTiles />
        </TitledTabPanel>
        <TitledTabPanel value="physicians" title={t("er.reports.sections.physicians.title")} language={language}>
          <p>{t("er.reports.stats.physiciansThisWeek")}</p>
        </TitledTabPanel>
        <TitledTabPanel value="patients" title={t("er.reports.sections.patients.title")} language={language}>
          <p>{t("er.reports.stats.patientsThisWeek")}</p>
        </TitledTabPanel>
      </Tabs>
    </GallerySection>
  );
}

function StatTiles() {
  const { t } = useTranslation();
  return (
    <div data-testid="stat-cards" className="grid gap-4 md:grid-cols-3">
      <StatCard icon={<Activity />} number={12} title={t("er.reports.stats.casesToday")} />
      <StatCard icon={<Users />} number={5} title={t("er.reports.stats.waitingInQueue")} variant="secondary-light" />
      <StatCard
        icon={<Stethoscope />}
        number={48}
        title={t("er.reports.stats.casesThisWeek")}
        variant="secondary-dark"
      />
    </div>
  );
}

export function BadgeSection() {
  const { t } = useTranslation();
  return (
    <GallerySection id="badges" title="Badge and section heading">
      <div data-testid="badge-variants" className="flex flex-wrap items-center gap-2 text-info-700">
        {badgeVariantNames.map((variant) => (
          <Badge key={variant} variant={variant} data-variant={variant}>
            {variant}
          </Badge>
        ))}
      </div>
      <div className="flex">
        <SectionHeading data-testid="section-heading">{t("er.patients.title")}</SectionHeading>
      </div>
    </GallerySection>
  );
}
