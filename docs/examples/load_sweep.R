# Loads a sweep's file and its record in R, checks from the record that the file is complete,
# and draws the summary plot: each run's last value of a measure against the varied parameter, with
# the summary's 95 % interval as a band.
#
#     Rscript load_sweep.R SWEEP.csv SUMMARY.csv MEASURE PLOT.png
#
# SWEEP.csv is what `<program> --sweep ... --out SWEEP.csv` wrote, SUMMARY.csv what `--summary`
# (or `<program> --summarize SWEEP.csv --out SUMMARY.csv`) wrote; each has its record beside it
# (NAME.json, read with jsonlite). Exits with status 1 when the file is incomplete.
library(jsonlite)

args <- commandArgs(trailingOnly = TRUE)
if (length(args) != 4) {
    message("usage: Rscript load_sweep.R SWEEP.csv SUMMARY.csv MEASURE PLOT.png")
    quit(status = 2)
}
sweep_path <- args[1]
summary_path <- args[2]
measure <- args[3]
plot_path <- args[4]

# The file as a table and its record. Texts stay texts ("off", "four"), numbers numbers.
load <- function(path) {
    list(table = read.csv(path, stringsAsFactors = FALSE),
         record = fromJSON(paste0(path, ".json"), simplifyVector = FALSE))
}

sweep <- load(sweep_path)
record <- sweep$record
axes <- vapply(record$sweep$axes, function(axis) axis$column, "")
runs <- length(unique(sweep$table$run))
cat(sprintf("%s sweep: %d rows of %d runs, varied %s, rows kept: %s\n", record$program,
            nrow(sweep$table), runs, paste(axes, collapse = ", "), record$rows))

# Why the file is not the whole sweep its record describes.
trouble <- character()
if (!identical(record$status, "complete"))
    trouble <- c(trouble, sprintf("the record says '%s', not 'complete'", record$status))
expected <- if (is.null(record$sweep$shard)) record$sweep$runs else record$runs
if (runs != expected)
    trouble <- c(trouble, sprintf("%d runs in the file, %d in the record", runs, expected))
for (line in trouble) cat("incomplete:", line, "\n")
if (length(trouble) > 0) quit(status = 1)
cat("complete\n")

summary <- load(summary_path)$table
x <- axes[1]
mean_column <- paste0(measure, "_mean")
low_column <- paste0(measure, "_ci_low")
high_column <- paste0(measure, "_ci_high")
groups <- if (length(axes) > 1) split(summary, summary[[axes[2]]]) else list(summary)

png(plot_path, width = 600, height = 400, type = "cairo")
plot(range(summary[[x]]), range(c(summary[[low_column]], summary[[high_column]])), type = "n",
     xlab = x, ylab = paste(measure, "(last row of each run: mean and 95 % interval)"),
     main = record$program)
colours <- seq_along(groups)
for (i in seq_along(groups)) {
    group <- groups[[i]][order(groups[[i]][[x]]), ]
    polygon(c(group[[x]], rev(group[[x]])), c(group[[low_column]], rev(group[[high_column]])),
            col = adjustcolor(colours[i], alpha.f = 0.25), border = NA)
    lines(group[[x]], group[[mean_column]], type = "o", col = colours[i])
}
if (length(axes) > 1) legend("topright", legend = paste(axes[2], "=", names(groups)),
                             col = colours, lty = 1)
invisible(dev.off())
cat("plot:", plot_path, "\n")
